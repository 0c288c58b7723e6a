/*
 * Checks the consignment of single orders: finding the shop, sending or re-sending through the
 * platform, and writing the result back to the trade database. ConsignOrderByWaybill joins these
 * steps, and its tests look at the log lines, the relay's call counts and the stored rows
 * together. The two write-backs are also called directly: SaveWaybillConsignment stores a waybill
 * with platform time, SaveStatusConsignment changes the status with local time. Triggers and
 * dropped tables make the database fail at a chosen step, to show that an error is reported and no
 * half-finished change stays.
 */
#include "shipping/OrderConsignment.h"

#include "shipping/LogisticsCompanyList.h"
#include "tests/shipping/ConsignmentTestSupport.h"

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using namespace daxtest;

namespace {

constexpr const char* kWaiting = "WAIT_SELLER_SEND_GOODS";
constexpr const char* kShipped = "WAIT_BUYER_CONFIRM_GOODS";

class OrderConsignmentTest : public ConsignmentTest {};

} // namespace

TEST(LogisticsCompanyListTest, ThirtyRowsInOrderWithTwoSharingHtky)
{
    const auto& rows = LogisticsCompanyList();
    ASSERT_EQ(rows.size(), 30u);
    // The index of a row is its position plus one, so a row inserted in the middle shifts the
    // numbers of all that follow.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].index, static_cast<int>(i) + 1);
    EXPECT_EQ(std::wstring(rows[0].name), L"EMS标准快递");
    EXPECT_EQ(std::wstring(rows[5].name), L"百世汇通");
    EXPECT_EQ(std::wstring(rows[27].name), L"极兔速递");
    // Rows 6 and 28 have different names but one code, so the code alone does not identify a row
    // of this list.
    EXPECT_EQ(std::wstring(rows[5].code), L"HTKY");
    EXPECT_EQ(std::wstring(rows[27].code), L"HTKY");
    EXPECT_EQ(std::wstring(rows[29].code), L"other");
}

TEST_F(OrderConsignmentTest, ResolveOrderShopByModeAndRefund)
{
    // The trades differ in what each mode looks for. Sending needs a waiting sub-order without an
    // active refund, where a CLOSED refund counts as none; re-sending needs a sub-order that is
    // shipped already.
    AddTrade("1", "甲店", {{kWaiting, "NO_REFUND"}});
    AddTrade("2", "乙店", {{kWaiting, "WAIT_SELLER_AGREE"}});
    AddTrade("3", "丙店", {{kShipped, "CLOSED"}, {kWaiting, "NO_REFUND"}});
    AddTrade("4", "丁店", {{kWaiting, "CLOSED"}});
    using S = OrderShop::Status;
    // A named shop is returned without a look at the stored trades: 999 is not in the database and
    // is still found. The choice of all shops makes the lookup search by order number, and the
    // apostrophe row shows that the number is matched as plain text.
    const struct {
        const char* note;
        std::wstring shop;
        std::wstring tid;
        ConsignMode mode;
        S status;
        std::wstring nick;
    } cases[] = {
        {"named shop is taken as it is", L"某店", L"999", ConsignMode::Send, S::Found, L"某店"},
        {"a blank before the choice is a nick", std::wstring(L" ") + kAllShopsChoice, L"1",
         ConsignMode::Send, S::Found, std::wstring(L" ") + kAllShopsChoice},
        {"waiting, no refund", kAllShopsChoice, L"1", ConsignMode::Send, S::Found, L"甲店"},
        {"waiting, refund closed", kAllShopsChoice, L"4", ConsignMode::Send, S::Found, L"丁店"},
        {"only waiting sub-order under refund", kAllShopsChoice, L"2", ConsignMode::Send,
         S::NotFound, L""},
        {"not downloaded", kAllShopsChoice, L"5", ConsignMode::Send, S::NotFound, L""},
        {"re-send: all sub-orders still wait", kAllShopsChoice, L"1", ConsignMode::Resend,
         S::NotFound, L""},
        {"re-send: one sub-order shipped", kAllShopsChoice, L"3", ConsignMode::Resend, S::Found,
         L"丙店"},
        {"apostrophe in the order number", kAllShopsChoice, L"1' or '1'='1", ConsignMode::Send,
         S::NotFound, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const OrderShop shop = ResolveOrderShop(c.shop, c.tid, c.mode, m_context);
        EXPECT_EQ(shop.status, c.status);
        EXPECT_EQ(shop.nick, c.nick);
    }
}

TEST_F(OrderConsignmentTest, ConsignOrderByWaybillLines)
{
    // Trade 1 can be sent, trade 2 has its one sub-order under a refund, and trade 3 is shipped.
    // Sending trade 2 and re-sending trade 1 must therefore both end at the lookup, without a call
    // to the platform.
    AddTrade("1", "店铺", {{kWaiting, "NO_REFUND"}});
    AddTrade("2", "店铺", {{kWaiting, "WAIT_SELLER_AGREE"}});
    AddTrade("3", "店铺", {{kShipped, "NO_REFUND"}});
    const struct {
        const char* note;
        ConsignMode mode;
        std::wstring shop;
        std::wstring tid;
        LoggedLine line;
        int offlineCalls;
        int resendCalls;
    } cases[] = {
        {"send not found", ConsignMode::Send, kAllShopsChoice, L"2",
         Info(std::wstring(kSendNotFoundText) + L"\r\n"), 0, 0},
        {"re-send not found", ConsignMode::Resend, kAllShopsChoice, L"1",
         Info(std::wstring(kResendNotFoundText) + L"\r\n"), 0, 0},
        {"re-send found", ConsignMode::Resend, kAllShopsChoice, L"3",
         Info(L"订单3 面单号YT'1 发货成功\r\n"), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        m_sink.lines.clear();
        // The relay's counters run on through the whole test, so each case compares the
        // difference.
        const int offline = m_relay.CallCount(kOfflineSend);
        const int resend = m_relay.CallCount(kResend);
        ConsignOrderByWaybill(m_sink, c.mode, c.shop, c.tid, L"YT'1", L"YTO", nullptr, m_context);
        EXPECT_EQ(m_sink.lines, std::vector<LoggedLine>{c.line});
        EXPECT_EQ(m_relay.CallCount(kOfflineSend) - offline, c.offlineCalls);
        EXPECT_EQ(m_relay.CallCount(kResend) - resend, c.resendCalls);
    }
    // The apostrophe in the waybill has to come back unchanged, which fails if it is not escaped
    // in the update.
    EXPECT_EQ(Rows("select waybill_code,cp_code,status from tradeorder where tid='3'"),
              std::vector<std::string>{"YT'1|YTO|WAIT_BUYER_CONFIRM_GOODS"});
}

TEST_F(OrderConsignmentTest, PlatformRefusalsShowTheReasonAndWriteNothing)
{
    AddTrade("1", "店铺", {{kWaiting, "NO_REFUND"}});
    // Two kinds of refusal: an error answer that brings a reason, and a regular answer whose
    // success is "false". The second has no reason of its own, so the log shows a fixed text.
    m_relay.Script(
        kOfflineSend,
        {{FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.x", "运单号'不合法")},
         {R"({"alibaba_ascp_logistics_offline_send_response":{"result":{"success":"false"}}})"}});
    ConsignOrderByWaybill(m_sink, ConsignMode::Send, kShop, L"1", L"YT1", L"YTO", nullptr,
                          m_context);
    ConsignOrderByWaybill(m_sink, ConsignMode::Send, kShop, L"1", L"YT1", L"YTO", nullptr,
                          m_context);
    ASSERT_EQ(m_sink.lines.size(), 2u);
    EXPECT_EQ(m_sink.lines[0].severity, LogSeverity::Error);
    EXPECT_NE(m_sink.lines[0].text.find(L"订单1 面单号YT1 发货返回错误："), std::wstring::npos);
    EXPECT_NE(m_sink.lines[0].text.find(L"运单号'不合法"), std::wstring::npos);
    EXPECT_EQ(m_sink.lines[1], Error(L"订单1 面单号YT1 发货返回错误：平台未确认发货\r\n"));
    // The waybill is still null, which ifnull turns into the empty text before the bar.
    EXPECT_EQ(Rows("select ifnull(waybill_code,''),status from tradeorder"),
              std::vector<std::string>{"|WAIT_SELLER_SEND_GOODS"});
}

TEST_F(OrderConsignmentTest, FailedLookupIsAnErrorLineInBothModes)
{
    // Without the table the lookup query itself fails. That must be told apart from an order that
    // is not found, which is logged as Info.
    ASSERT_GE(m_db.ExecDML("drop table tradeorder;"), 0);
    for (ConsignMode mode : {ConsignMode::Send, ConsignMode::Resend}) {
        m_sink.lines.clear();
        ConsignOrderByWaybill(m_sink, mode, kAllShopsChoice, L"1", L"YT1", L"YTO", nullptr,
                              m_context);
        EXPECT_EQ(m_sink.lines, std::vector<LoggedLine>{Error(std::wstring(L"订单1 ") +
                                                              kShopLookupFailedText + L"\r\n")});
    }
    EXPECT_EQ(m_relay.CallCount(kOfflineSend) + m_relay.CallCount(kResend), 0);
}

TEST_F(OrderConsignmentTest, AcceptedSendWhoseWriteBackFailsSaysSo)
{
    AddTrade("1", "店铺", {{kWaiting, "NO_REFUND"}});
    // The trigger aborts every update of a sub-order, so the send succeeds on the platform and the
    // local write fails after it.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before update on tradeorder "
                           "begin select raise(abort,'locked'); end;"),
              0);
    ConsignOrderByWaybill(m_sink, ConsignMode::Send, kShop, L"1", L"YT1", L"YTO", nullptr,
                          m_context);
    // The success line stays, because the parcel is registered with the platform; the error line
    // adds that the local rows do not show it.
    EXPECT_EQ(m_sink.lines,
              (std::vector<LoggedLine>{Info(L"订单1 面单号YT1 发货成功\r\n"),
                                       Error(L"订单1 面单号YT1 平台发货成功，本地更新失败\r\n")}));
    // The transaction was rolled back: the trade did not change either.
    EXPECT_EQ(Rows("select status from trade"), std::vector<std::string>{kWaiting});
}

// Only what the send shipped: a sub-order waiting under an active refund or
// closed did not leave.
TEST_F(OrderConsignmentTest, WaybillWriteBackCoversTheSentSubOrdersWithPlatformTime)
{
    // Sub-orders 1, 3 and 4 are to be written: two that wait without an active refund and one
    // shipped before. Sub-order 2 waits with a refund of SUCCESS and sub-order 5 is closed, so
    // both keep their null columns.
    AddTrade("1", "甲店",
             {{kWaiting, "NO_REFUND"},
              {kWaiting, "SUCCESS"},
              {kWaiting, "CLOSED"},
              {kShipped, "NO_REFUND"},
              {"TRADE_CLOSED", "SUCCESS"}});
    AddTrade("2", "甲店", {{kWaiting, "NO_REFUND"}});
    ASSERT_TRUE(SaveWaybillConsignment(L"1", L"JT'9", L"HTKY", m_context));
    // Platform time, 120 seconds ahead of the local stamp that the status write-back uses.
    const std::string stamp = WideToUtf8A(kPlatformStamp);
    const std::string shipped = "JT'9|HTKY|" + stamp + "|" + stamp + "|" + kShipped;
    EXPECT_EQ(
        Rows("select waybill_code,cp_code,consign_time,dbmodified,status from tradeorder "
             "where tid='1' order by oid"),
        (std::vector<std::string>{shipped, "<null>|<null>|<null>|<null>|" + std::string(kWaiting),
                                  shipped, shipped, "<null>|<null>|<null>|<null>|TRADE_CLOSED"}));
    // The trade turns to shipped but keeps its old dbmodified; the new stamp goes to the
    // sub-orders alone. Trade 2 shows that the update is bound to the order number.
    EXPECT_EQ(Rows("select status,dbmodified from trade order by tid"),
              (std::vector<std::string>{std::string(kShipped) + "|2020-01-01 00:00:00",
                                        std::string(kWaiting) + "|2020-01-01 00:00:00"}));
    // A tid that is not stored changes nothing and is no failure.
    EXPECT_TRUE(SaveWaybillConsignment(L"404", L"X", L"YTO", m_context));
}

// The lists and the detail view show the company of a file consignment as
// they show a package's: by the name the platform's list gives its code.
TEST_F(OrderConsignmentTest, WaybillWriteBackStoresTheCompanysName)
{
    // The doubled apostrophes are SQL escapes: the stored code is O'K, so both the lookup by code
    // and the write of the name have to quote their text.
    ASSERT_GE(m_db.ExecDML("insert into logistics_companies values(1,'YTO','圆通速递','');"
                           "insert into logistics_companies values(2,'O''K','欧''克','');"),
              0);
    const struct {
        const wchar_t* code;
        const char* stored;
    } cases[] = {
        {L"YTO", "圆通速递"}, {L"O'K", "欧'克"}, {L"SF", "SF"} /* not in the platform's list */};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8A(c.code));
        const std::string tid = std::to_string(++n);
        AddTrade(tid, "甲店", {{kWaiting, "NO_REFUND"}});
        // A name left over from an earlier company must be replaced, not just filled in where it
        // is empty.
        ASSERT_GE(
            m_db.ExecDML(
                ("update tradeorder set logistics_company='旧' where tid='" + tid + "';").c_str()),
            0);
        ASSERT_TRUE(
            SaveWaybillConsignment(Utf8ToWide(tid), L"W" + Utf8ToWide(tid), c.code, m_context));
        EXPECT_EQ(
            Rows(("select waybill_code,cp_code,logistics_company from tradeorder where tid='" +
                  tid + "'")
                     .c_str()),
            std::vector<std::string>{"W" + tid + "|" + WideToUtf8A(c.code) + "|" + c.stored});
    }
}

TEST_F(OrderConsignmentTest, StatusWriteBackUsesLocalTimeAndKeepsWaybills)
{
    AddTrade("1", "甲店", {{kWaiting, "NO_REFUND"}});
    // An existing waybill and company code, which a change of status alone has to leave as they
    // are.
    ASSERT_GE(m_db.ExecDML("update tradeorder set waybill_code='OLD',cp_code='SF';"), 0);
    // The call takes the trade's row id as well as its order number, and the id is assigned by the
    // database.
    const int64_t id = m_db.execScalar("select id from trade where tid='1';");
    ASSERT_TRUE(SaveStatusConsignment(id, L"1", m_context));
    const std::string stamp = WideToUtf8A(kLocalStamp);
    EXPECT_EQ(Rows("select waybill_code,cp_code,consign_time,dbmodified,status from tradeorder"),
              std::vector<std::string>{"OLD|SF|" + stamp + "|" + stamp + "|" + kShipped});
    // Here the trade's dbmodified gets the stamp too, unlike in the waybill write-back.
    EXPECT_EQ(Rows("select status,dbmodified from trade"),
              std::vector<std::string>{std::string(kShipped) + "|" + stamp});
}

TEST_F(OrderConsignmentTest, StatusWriteBackIsOneTransaction)
{
    AddTrade("1", "甲店", {{kWaiting, "NO_REFUND"}});
    const int64_t id = m_db.execScalar("select id from trade where tid='1';");
    // The sub-orders' update fails after the trade's: the trade must not stay shipped.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before update on tradeorder begin "
                           "select raise(abort,'disk full'); end;"),
              0);
    EXPECT_FALSE(SaveStatusConsignment(id, L"1", m_context));
    EXPECT_EQ(Rows("select status from trade"), std::vector<std::string>{kWaiting});
    // With the trigger gone the same call succeeds, so the failed attempt left no open transaction
    // behind.
    ASSERT_GE(m_db.ExecDML("drop trigger refuse;"), 0);
    EXPECT_TRUE(SaveStatusConsignment(id, L"1", m_context));
    EXPECT_EQ(Rows("select status from trade"), std::vector<std::string>{kShipped});
}

TEST_F(OrderConsignmentTest, TidIndexIsCreatedOnOlderDatabases)
{
    ASSERT_GE(m_db.ExecDML("drop index if exists index_tradeorder_tid;"), 0);
    EnsureTradeOrderTidIndex(m_context);
    // The second call meets the index made by the first and must neither fail nor add another; the
    // query below expects exactly one name.
    EnsureTradeOrderTidIndex(m_context);
    EXPECT_EQ(Rows("select name from sqlite_master where type='index' and tbl_name='tradeorder' "
                   "and sql like '%(tid)%'"),
              std::vector<std::string>{"index_tradeorder_tid"});
}

// Sent whole, the platform would mark a refunding or closed sub-order
// shipped too: the waiting ones are listed whenever the trade has others,
// and only they are written back.
TEST_F(OrderConsignmentTest, ATradeWithSubOrdersThatMustNotLeaveIsSentWithTheOthersListed)
{
    const struct {
        const char* note;
        std::vector<std::pair<std::string, std::string>> orders;
        // Sub-order suffixes without the order number, which differs from case to case.
        const char* subTid; ///< "-": the whole trade
    } cases[] = {
        {"a refund waiting for the seller",
         {{kWaiting, "NO_REFUND"}, {kWaiting, "WAIT_SELLER_AGREE"}},
         "-1"},
        {"a refunded, closed one", {{kWaiting, "NO_REFUND"}, {"TRADE_CLOSED", "SUCCESS"}}, "-1"},
        {"one shipped already",
         {{kShipped, "NO_REFUND"}, {kWaiting, "NO_REFUND"}, {kWaiting, "CLOSED"}},
         "-2,-3"},
        {"every one waits", {{kWaiting, "NO_REFUND"}, {kWaiting, "CLOSED"}}, "-"},
    };
    // Each case stores a trade of its own, numbered from 1, so the rows of earlier cases do not
    // mix with it.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const std::string tid = std::to_string(++n);
        AddTrade(tid, "店铺", c.orders);
        ConsignOrderByWaybill(m_sink, ConsignMode::Send, L"店铺", Utf8ToWide(tid), L"YT1", L"YTO",
                              nullptr, m_context);
        // Holds all offline sends of the test so far, so the last one belongs to this case.
        const auto sent = Sent(kOfflineSend);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().at("tid"), tid);
        std::string expected = c.subTid;
        if (expected != "-") {
            // "-1,-2" names the trade's sub-orders "<tid>-1", "<tid>-2".
            std::string named;
            // Puts the order number before each suffix. For trade 3, "-2,-3" is cut at the comma
            // at index 2 and gives "3-2", then "3-3", joined as "3-2,3-3". Without a further
            // comma, min takes the end of the text, and the next start lies past it, which ends
            // the loop.
            for (size_t at = 0; at < expected.size();) {
                const size_t comma = std::min(expected.find(',', at), expected.size());
                named += (named.empty() ? "" : ",") + tid + expected.substr(at, comma - at);
                at = comma + 1;
            }
            expected = named;
        }
        const auto sub = sent.back().find("sub_tid");
        EXPECT_EQ(sub == sent.back().end() ? "-" : sub->second, expected);
        for (size_t i = 0; i < c.orders.size(); ++i) {
            const std::string oid = tid + "-" + std::to_string(i + 1);
            // The commas around both texts make the search match whole numbers: "3-1" would
            // otherwise also be found inside "3-10".
            const bool listed = expected == "-" ||
                                ("," + expected + ",").find("," + oid + ",") != std::string::npos;
            // A sub-order shipped earlier is not listed in the call, yet the write-back gives it
            // the new waybill. In the third case 3-1 therefore ends up with YT1 although the
            // platform was sent 3-2 and 3-3.
            const bool shippedBefore = c.orders[i].first == kShipped;
            EXPECT_EQ(
                Rows("select coalesce(waybill_code,'') from tradeorder where oid='" + oid + "'")
                    .at(0),
                listed || shippedBefore ? "YT1" : "")
                << oid;
        }
    }
}
