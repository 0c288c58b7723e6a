/*
 * Runs the gift consignment job against a fake gift site and a fake platform, with real trade and
 * gift databases. For each order number the job looks up the trade, gets a waybill from the gift
 * site, records the parcel and the number, sends the order at the platform and writes the result
 * back. A test stores trades, may script answers or make a write fail, calls Run and then compares
 * log lines, rows and recorded calls. Run gives 1 when no order failed and the run was not
 * stopped; the first log line is the start, so the first order is at index 1.
 */
#include "goods/GiftConsignmentJob.h"

#include "net/LogisticsCalls.h"
#include "tests/goods/GiftConsignmentTestSupport.h"

#include <functional>
#include <map>

using namespace daxtest;
using daxfake::FakeGiftSite;
using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxfake::RelayCall;

namespace {

constexpr const char* kShipped = "WAIT_BUYER_CONFIRM_GOODS";
constexpr const char* kPackageColumns =
    "express_code,goods_code,express_name,goods_name,price,seller_nick,buyer_nick,tids,"
    "receiver_city,receiver_detail,receiver_district,receiver_provice,receiver_town,"
    "receiver_mobile,receiver_name,receiver_phone,cp_code,waybill_code,print_data,"
    "consign_status,consign_time,memo,created,modified";

std::vector<RelayAnswer> Refused(int times)
{
    // The same refusal, code 15 with sub-code CD01, once per send attempt. Scripted answers are
    // used up one per call, so the count decides which attempt succeeds.
    return std::vector<RelayAnswer>(times,
                                    {FakePlatformRelay::ErrorAnswer(15, "发货失败", "CD01")});
}

std::string Stamp()
{
    return WideToUtf8A(kLocalStamp);
}

// Reads back what a run left behind. The helpers give each row as one string with its columns
// joined by a bar, so an empty column shows as two bars in a row. Sub-orders are sorted by oid and
// parcels by id, which keeps the comparisons independent of the order SQLite returns.
class GiftConsignmentJobTest : public GiftConsignmentTest {
protected:
    std::vector<std::string> Trade(const std::string& tid)
    {
        return Rows("select status,trade_expand from trade where tid='" + tid + "'");
    }
    std::vector<std::string> SubOrders(const std::string& tid)
    {
        return Rows("select oid,waybill_code,cp_code,consign_time,dbmodified,status from "
                    "tradeorder where tid='" +
                    tid + "' order by oid");
    }
    std::vector<std::string> Packages(const std::string& columns = kPackageColumns)
    {
        return GiftRows("select " + columns + " from package order by id");
    }
    /// A trigger that fails the statement, as a full disk or a locked file would.
    void FailOn(CSQLite3DBEx& db, const std::string& when)
    {
        // raise(abort) undoes the failing statement and hands its caller an error. The trigger has
        // one fixed name, so a second one in the same database needs the first dropped.
        ASSERT_GE(db.ExecDML("create trigger fail_write " + when +
                             " begin select raise(abort,'disk full'); end;"),
                  0);
    }
};

} // namespace

TEST_F(GiftConsignmentJobTest, ShipsEachOrderWithItsGiftWaybillAndSucceedsWhenAllDo)
{
    AddGiftTrade({"1001"});
    AddGiftTrade({.tid = "1002", .encrypted = true, .receiver = "李四"});
    EXPECT_EQ(Run({L"1001", L"1002"}), 1);
    EXPECT_EQ(m_sink.lines, (std::vector<LoggedLine>{Info(L"开始代发货"),
                                                     Info(L"发货成功，订单号：1001 收件人：张三"),
                                                     Info(L"发货成功，订单号：1002 收件人：李四"),
                                                     Info(L"完成代发货")}));

    EXPECT_EQ(Trade("1001"), (std::vector<std::string>{std::string(kShipped) + "|YTO:GW1001"}));
    EXPECT_EQ(Trade("1002"), (std::vector<std::string>{std::string(kShipped) + "|YTO:GW1002"}));
    // The columns consign_time, dbmodified and status of a shipped sub-order. Both times are the
    // same stamp, and both sub-orders carry the one waybill of their trade.
    const std::string stamped = Stamp() + "|" + Stamp() + "|" + kShipped;
    EXPECT_EQ(SubOrders("1001"), (std::vector<std::string>{"1001-1|GW1001|YTO|" + stamped,
                                                           "1001-2|GW1001|YTO|" + stamped}));
    // The end of the first parcel's row, from receiver_mobile on. The two bars after GW1001
    // enclose an empty print_data.
    const std::string tail = "|138****0000|张三|0571-2|YTO|GW1001||SUCCESSED|" + Stamp() +
                             "|发货成功|2023-11-01 10:00:00|2023-11-02 11:00:00";
    const auto packages = Packages();
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_EQ(packages[0], "YTO-E|G1|圆通礼品|纸巾|450|店铺|买家|1001|杭州市|文一路9号|西湖区|"
                           "浙江省|古荡街道" +
                               tail)
        << "the parcel keeps the plain receiver";
    EXPECT_NE(packages[1].find("|文一路9号|"), std::string::npos) << packages[1];

    const auto sent = Sent(kOfflineSend);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("tid"), "1001");
    // The line feed at the end is part of the value sent.
    EXPECT_EQ(sent[0].at("consign_pkgs"), "[{\"company_code\":\"YTO\",\"out_sid\":\"GW1001\"}]\n");
    // An order accepted at the first attempt goes out without the feature parameter, which belongs
    // to the repeat after a refusal.
    EXPECT_EQ(sent[0].count("feature"), 0u);
}

TEST_F(GiftConsignmentJobTest, WaybillRequestCarriesTheReceiverAsStored)
{
    AddGiftTrade({"1001"});
    AddGiftTrade({.tid = "1002", .encrypted = true});
    // This setting appears in the request as verify_receiver_info 0; the verify fields themselves
    // are sent all the same.
    m_params.verifyReceiver = false;
    ASSERT_EQ(Run({L"1001", L"1002"}), 1);
    const auto calls = WaybillCalls();
    ASSERT_EQ(calls.size(), 2u);

    // The parameters both orders share. The comparison below is between whole maps, so an extra or
    // an absent parameter fails as much as a wrong value.
    const FormParams common = {
        {"type", "TB"},
        {"express_code", "YTO-E"},
        {"goods_code", "G1"},
        {"sender_provice", "浙江省"},
        {"sender_city", "杭州市"},
        {"sender_district", "西湖区"},
        {"sender_town", "文新街道"},
        {"sender_detail", "文三路1号"},
        {"sender_name", "王五"},
        {"sender_mobile", "13900000000"},
        {"sender_phone", "0571-1"},
        {"shop_id", "99"},
        {"seller_nick", "店铺"},
        {"receiver_provice", "浙江省"},
        {"receiver_city", "杭州市"},
        {"receiver_district", "西湖区"},
        {"receiver_town", "古荡街道"},
        {"receiver_mask_addr", "张三,138****0000,文一路9号"},
        {"verify_receiver_info", "0"},
        {"verify_mobile", "138****0000"},
        {"verify_name", "张三"},
        {"verify_buyer_nick", "买家"},
    };
    const struct {
        const char* note;
        FormParams receiver; ///< absent: not sent (empty)
    } cases[] = {
        {"plain: the plain columns and the oaid",
         {{"tids", "1001"},
          {"receiver_detail", "文一路9号"},
          {"receiver_mobile", "138****0000"},
          {"receiver_name", "张三"},
          {"receiver_phone", "0571-2"},
          {"oaid", "OAID-1001"}}},
        {"encrypted: the ciphertexts, no oaid; mask and verify fields stay plain",
         {{"tids", "1002"},
          {"receiver_detail", "~1002address"},
          {"receiver_mobile", "~1002mobile"},
          {"receiver_name", "~1002name"},
          {"receiver_phone", "~1002phone"}}},
    };
    // Case i is compared with call i, so the cases must stand in the order in which Run was given
    // the trades.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].note);
        FormParams expected = common;
        expected.insert(cases[i].receiver.begin(), cases[i].receiver.end());
        EXPECT_EQ(BusinessParams(calls[i]), expected);
    }
}

TEST_F(GiftConsignmentJobTest, RefusedSendIsRepeatedWithIdentCodesAndARefusedRepeatFails)
{
    AddGiftTrade({"1001"});
    AddGiftTrade({.tid = "1002", .receiver = "李四"});
    // The platform client repeats a refusal ten times before it gives up.
    auto answers = Refused(10);
    answers.push_back(Confirmed(kOfflineSend));
    // The answers of both Script calls queue up. Order 1001 uses ten refusals and the
    // confirmation, which is 11 sends; order 1002 uses ten refusals for the plain send and ten for
    // the repeat. Together that makes the 31 sends below.
    m_relay.Script(kOfflineSend, answers);
    m_relay.Script(kOfflineSend, Refused(20));

    EXPECT_EQ(Run({L"1001", L"1002"}), 0);
    const auto sent = Sent(kOfflineSend);
    ASSERT_EQ(sent.size(), 31u);
    // Index 10 is the eleventh send, the repeat after the ten refusals. It names each sub-order of
    // the trade in identCode, joined by a bar.
    EXPECT_EQ(sent[10].at("feature"),
              "identCode=1001-1:1|1001-2:1;retailStoreId=1;retailStoreType=STORE");
    EXPECT_EQ(Trade("1001"), (std::vector<std::string>{std::string(kShipped) + "|YTO:GW1001"}));

    // The text is global and holds the last platform error. Order 1002 ran last and was the one
    // that failed, so this is its reason, and it must be read before another run.
    const std::wstring reason = g_LogisticsErrorText.Get();
    ASSERT_FALSE(reason.empty());
    EXPECT_EQ(m_sink.lines[2],
              Error(L"发货失败，订单号：1002 收件人：李四 错误：发货失败；" + reason));
    EXPECT_EQ(Trade("1002"), (std::vector<std::string>{"WAIT_SELLER_SEND_GOODS|YTO:GW1002"}))
        << "a refused order keeps its waybill";
    EXPECT_EQ(Rows("select count(*) from tradeorder where tid='1002' and status='" +
                   std::string(kShipped) + "'"),
              (std::vector<std::string>{"0"}));
    // The failed parcel stays in the gift database with its time, and its memo is the fixed text
    // followed by the platform's reason, the same words as in the log line.
    EXPECT_EQ(
        Packages("tids,consign_status,consign_time,memo"),
        (std::vector<std::string>{"1001|SUCCESSED|" + Stamp() + "|发货成功",
                                  "1002|FAILED|" + Stamp() + "|发货失败；" + WideToUtf8A(reason)}));

    // Ticked again, the refused order is not given a second waybill.
    m_sink.lines.clear();
    EXPECT_EQ(Run({L"1002"}), 0);
    EXPECT_EQ(m_sink.lines[1],
              Error(L"重复申请面单，移步历史清单里查看。订单号：1002 面单号：YTO:GW1002"));
    // The two waybills are those of the first run; the repeat was stopped before the gift site was
    // asked.
    EXPECT_EQ(WaybillCalls().size(), 2u);
}

TEST_F(GiftConsignmentJobTest, StoredWaybillOfSixCharactersIsARepeat)
{
    // The limit counts characters, not bytes. The five wide characters take 15 bytes in the
    // database and still pass as no waybill, while YT:123 with six characters is taken for one.
    const struct {
        const char* note;
        std::string tradeExpand;
        bool sent;
    } cases[] = {
        {"none", "", true},
        {"five characters", "YT:12", true},
        {"five wide characters (15 bytes)", "圆通一二三", true},
        {"six characters", "YT:123", false},
        {"six wide characters", "圆通:一二三", false},
    };
    int n = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // A new number for each case keeps the trades and parcels of earlier cases from making
        // this order a repeat.
        const std::string tid = std::to_string(++n);
        AddGiftTrade({.tid = tid, .tradeExpand = row.tradeExpand});
        m_sink.lines.clear();
        const size_t before = WaybillCalls().size();
        EXPECT_EQ(Run({Utf8ToWide(tid)}), row.sent ? 1 : 0);
        // The calls add up over the cases, so the count is compared with the one taken before this
        // run.
        EXPECT_EQ(WaybillCalls().size(), before + (row.sent ? 1 : 0));
        if (!row.sent) {
            EXPECT_EQ(m_sink.lines[1],
                      Error(L"重复申请面单，移步历史清单里查看。订单号：" + Utf8ToWide(tid) +
                            L" 面单号：" + Utf8ToWide(row.tradeExpand)));
            // A repeat leaves the trade as it was: still waiting to be sent, with its old
            // trade_expand.
            EXPECT_EQ(Trade(tid),
                      (std::vector<std::string>{"WAIT_SELLER_SEND_GOODS|" + row.tradeExpand}));
        }
    }
}

TEST_F(GiftConsignmentJobTest, EmptyNumbersAreSkippedAndMissingTradesFail)
{
    EXPECT_EQ(Run({L"", L""}), 1) << "nothing to do is no failure";
    EXPECT_EQ(m_sink.lines, (std::vector<LoggedLine>{Info(L"开始代发货"), Info(L"完成代发货")}));

    AddGiftTrade({"1001"});
    m_sink.lines.clear();
    // Three kinds of number in one run: the empty one leaves no log line, 404 logs an error, and
    // 1001 is shipped. One failure is enough for the result 0, although the run goes on to its
    // end.
    EXPECT_EQ(Run({L"", L"404", L"1001"}), 0);
    EXPECT_EQ(m_sink.lines,
              (std::vector<LoggedLine>{Info(L"开始代发货"), Error(L"订单号：404  本地数据不存在"),
                                       Info(L"发货成功，订单号：1001 收件人：张三"),
                                       Info(L"完成代发货")}));
    const auto calls = WaybillCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].at("tids"), "1001");
}

TEST_F(GiftConsignmentJobTest, GiftSiteFailureWritesNothingAndTheRunGoesOn)
{
    AddGiftTrade({"1001"});
    AddGiftTrade({.tid = "1002", .receiver = "李四"});
    // One scripted failure, used up by the first order; the second gets the fake site's usual
    // answer. The log line joins code, message, sub-code and sub-message, which gives
    // (40)missing(isv.no-balance)余额不足.
    m_site.Relay().Script(
        FakeGiftSite::kWaybill,
        {{FakePlatformRelay::ErrorAnswer(40, "missing", "isv.no-balance", "余额不足")}});
    EXPECT_EQ(Run({L"1001", L"1002"}), 0);
    EXPECT_EQ(m_sink.lines[1], Error(L"获取面单失败，订单号：1001 收件人：张三失败，错误：(40)"
                                     L"missing(isv.no-balance)余额不足"));
    EXPECT_EQ(m_sink.lines[2], Info(L"发货成功，订单号：1002 收件人：李四"));
    // The empty trade_expand matters: a number of six or more characters there would make the next
    // run treat the order as a repeat.
    EXPECT_EQ(Trade("1001"), (std::vector<std::string>{"WAIT_SELLER_SEND_GOODS|"}));
    EXPECT_EQ(Packages("tids"), (std::vector<std::string>{"1002"}));
    ASSERT_EQ(Sent(kOfflineSend).size(), 1u);
    EXPECT_EQ(Sent(kOfflineSend)[0].at("tid"), "1002");
}

TEST_F(GiftConsignmentJobTest, FailedWriteIsARedLineWithTheWaybill)
{
    // Each case fails one write of the run, and together they show the order of steps. The parcel
    // is recorded first, and without it nothing else follows. The number is then stored on the
    // trade, and a failure there does not hold back the send. After the send, the trade and the
    // parcel get their results, and each of the two can fail while the other is kept. The result
    // is 0 in each case, even where the platform accepted the order.
    const struct {
        const char* note;
        bool giftDatabase; ///< the trigger goes on the gift database
        std::string trigger;
        std::wstring line;
        size_t sends;
        std::string trade;             ///< status|trade_expand afterwards
        std::string package;           ///< consign_status of the parcel, "" for none
        std::vector<std::string> kept; ///< the uncancelled waybills afterwards
    } cases[] = {
        {"trade_expand: the parcel is still recorded and sent",
         false,
         "before update of trade_expand on trade",
         L"保存面单号到订单失败，订单号：1 面单号：YTO:GW1",
         1,
         std::string(kShipped) + "|",
         "SUCCESSED",
         {}},
        // The gift site takes no waybill back: the number is kept and shown.
        {"gift row: no platform send, and no trade_expand either",
         true,
         "before insert on package",
         L"保存礼品包裹失败，未发货，订单号：1 面单号：YTO:GW1；面单号GW1未能保存，礼品站不能取消"
         L"面单；已记入未取消面单，该订单再次提交时使用此面单，不再需要请到礼品网取消",
         0,
         "WAIT_SELLER_SEND_GOODS|",
         "",
         {"礼品站|GW1|YTO"}},
        {"write-back of the shipped trade",
         false,
         "before update of status on trade",
         L"平台发货成功，本地更新失败，订单号：1 面单号：YTO:GW1",
         1,
         "WAIT_SELLER_SEND_GOODS|YTO:GW1",
         "SUCCESSED",
         {}},
        {"sending result of the parcel",
         true,
         "before update on package",
         L"保存发货结果失败，订单号：1 面单号：YTO:GW1",
         1,
         std::string(kShipped) + "|YTO:GW1",
         "WAIT_SELLER_SEND_GOODS",
         {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        StartWithOrderOne();
        // The cast gives both branches a common base type, without which the conditional has no
        // type. The trigger must be created after the order is stored and before the run.
        FailOn(row.giftDatabase ? static_cast<CSQLite3DBEx&>(m_gift) : m_db, row.trigger);
        m_sink.lines.clear();
        const size_t before = Sent(kOfflineSend).size();

        EXPECT_EQ(Run({L"1"}), 0);
        // The failure is searched for and not expected at an index, because its place among the
        // other lines depends on which write failed.
        EXPECT_NE(std::find(m_sink.lines.begin(), m_sink.lines.end(), Error(row.line)),
                  m_sink.lines.end())
            << ::testing::PrintToString(m_sink.lines);
        EXPECT_EQ(Sent(kOfflineSend).size(), before + row.sends);
        EXPECT_EQ(Trade("1"), (std::vector<std::string>{row.trade}));
        // An empty expectation means no parcel row, which is an empty list and not a list with one
        // empty string.
        EXPECT_EQ(Packages("consign_status"), row.package.empty()
                                                  ? std::vector<std::string>{}
                                                  : std::vector<std::string>{row.package});
        EXPECT_EQ(JoinedRows(m_db, "select seller_nick,waybill_code,cp_code from "
                                   "waybill_uncancelled"),
                  row.kept);
        // True for the cases where the trade was not marked as shipped. In the write-back case the
        // platform has accepted the order, but the failing update of the trade must also take back
        // the waybills written to its sub-orders.
        if (row.trade.starts_with("WAIT_SELLER")) {
            EXPECT_EQ(Rows("select count(*) from tradeorder where waybill_code is not null"),
                      (std::vector<std::string>{"0"}))
                << "the write-back is one transaction";
        }
    }
}

TEST_F(GiftConsignmentJobTest, StopEndsTheRunBeforeTheNextOrder)
{
    const struct {
        const char* note;
        bool cancelToo; ///< the cancel event is set with stop, as the window does
        LoggedLine firstOrder;
    } cases[] = {
        {"the order in progress finishes", false, Info(L"发货成功，订单号：1 收件人：张三")},
        {"the waybill answer is dropped", true,
         Error(L"获取面单失败，订单号：1 收件人：张三失败，错误：")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        ASSERT_GE(m_db.ExecDML("delete from trade;delete from tradeorder;"), 0);
        // A parcel left by the previous case would make order 1 a repeat.
        ASSERT_GE(m_gift.ExecDML("delete from package;"), 0);
        AddGiftTrade({"1"});
        AddGiftTrade({"2"});
        // An event stays set until it is reset. Left over from the first case, the stop would end
        // the second run before its first order.
        m_stop.Reset();
        m_cancel.Reset();
        m_sink.lines.clear();
        const size_t before = WaybillCalls().size();
        // The stop is set while the first order's waybill request is being answered, so it falls
        // in the middle of that order. With the stop alone the order is completed and shipped.
        // With the cancel event too, the answer is discarded and the order is logged as a failed
        // waybill.
        m_site.Relay().Respond(FakeGiftSite::kWaybill, [&](const RelayCall&) {
            m_stop.Set();
            if (row.cancelToo)
                m_cancel.Set();
            return RelayAnswer{FakeGiftSite::Answer(FakeGiftSite::kWaybill,
                                                    R"({"cp_code":"YTO","waybill_code":"GW1"})")};
        });

        // A stopped run gives 0 even when the order it completed was shipped.
        EXPECT_EQ(Run({L"1", L"2"}), 0);
        // The four lines are the start, order 1, the cancellation and the exit; the usual closing
        // line is replaced by the last two.
        ASSERT_EQ(m_sink.lines.size(), 4u);
        EXPECT_EQ(m_sink.lines[1].severity, row.firstOrder.severity);
        // Compares the beginning, because the second case leaves open the error text that follows
        // the colon.
        EXPECT_TRUE(m_sink.lines[1].text.starts_with(row.firstOrder.text))
            << ::testing::PrintToString(m_sink.lines[1]);
        EXPECT_EQ(m_sink.lines[2], Error(L"取消代发货任务"));
        EXPECT_EQ(m_sink.lines[3], Info(L"退出代发货"));
        EXPECT_EQ(WaybillCalls().size(), before + 1) << "nothing asked for the second order";
        EXPECT_EQ(Trade("2"), (std::vector<std::string>{"WAIT_SELLER_SEND_GOODS|"}));
    }
}

TEST_F(GiftConsignmentJobTest, ShopNotLoggedInSendsTheDefaultShopIdAndFailsAtThePlatform)
{
    // This seller is not among the logged-in shops. The waybill is still bought, under the default
    // shop id and with the order's own seller name; the lack of a login shows up at the send.
    AddGiftTrade({.tid = "1001", .seller = "别的店"});
    EXPECT_EQ(Run({L"1001"}), 0);
    ASSERT_EQ(WaybillCalls().size(), 1u);
    EXPECT_EQ(WaybillCalls()[0].at("shop_id"), "49914");
    EXPECT_EQ(WaybillCalls()[0].at("seller_nick"), "别的店");
    EXPECT_EQ(Sent(kOfflineSend).size(), 0u) << "no login: nothing goes out";
    ASSERT_EQ(m_sink.lines.size(), 3u);
    EXPECT_EQ(m_sink.lines[1].severity, LogSeverity::Error);
    EXPECT_TRUE(
        m_sink.lines[1].text.starts_with(L"发货失败，订单号：1001 收件人：张三 错误：发货失败；"))
        << ::testing::PrintToString(m_sink.lines[1]);
    // The bought waybill is not lost: the parcel is recorded with its number and marked as failed.
    EXPECT_EQ(Packages("tids,cp_code,waybill_code,consign_status"),
              (std::vector<std::string>{"1001|YTO|GW1001|FAILED"}));
}

TEST_F(GiftConsignmentJobTest, NoGiftDatabaseAsksNothing)
{
    AddGiftTrade({"1001"});
    m_params.tids = {L"1001"};
    // The last peer is the function that supplies the gift database; null means it could not be
    // opened. The job must find this out before it asks for a waybill, since it could not record
    // the parcel.
    GiftConsignmentPeers peers{m_giftClient, m_users, m_context, [] { return nullptr; }};
    EXPECT_EQ(RunGiftConsignment(m_params, peers, {m_sink, m_stop, &m_cancel, nullptr}), 0);
    EXPECT_EQ(m_sink.lines, (std::vector<LoggedLine>{Info(L"开始代发货"),
                                                     Error(L"打开本地数据库失败，未执行代发货"),
                                                     Info(L"完成代发货")}));
    EXPECT_TRUE(WaybillCalls().empty());
}

// The parcel row marks the order: with its trade_expand lost, a second run
// still buys no second waybill and names the first.
TEST_F(GiftConsignmentJobTest, AnOrderWhoseWaybillWasNotStoredOnItIsStillARepeat)
{
    AddGiftTrade({"1"});
    FailOn(m_db, "before update of trade_expand on trade");
    // The order was shipped, as the next check shows, but the number could not be stored on the
    // trade, and that counts as a failure.
    EXPECT_EQ(Run({L"1"}), 0);
    ASSERT_EQ(Trade("1"), (std::vector<std::string>{std::string(kShipped) + "|"}));
    // Puts the status back so that the order looks unsent. Its trade_expand is still empty, so the
    // parcel row is what remains to show that a waybill exists.
    ASSERT_GE(m_db.ExecDML("drop trigger fail_write;update trade set "
                           "status='WAIT_SELLER_SEND_GOODS';"),
              0);
    const size_t waybills = WaybillCalls().size();
    m_sink.lines.clear();

    EXPECT_EQ(Run({L"1"}), 0);
    // The company and number are put together from the parcel row, because the trade holds
    // neither.
    EXPECT_EQ(m_sink.lines[1],
              Error(L"重复申请面单，移步历史清单里查看。订单号：1 面单号：YTO:GW1"));
    EXPECT_EQ(WaybillCalls().size(), waybills);
    EXPECT_EQ(Packages("waybill_code"), (std::vector<std::string>{"GW1"}));
}

// The gift site takes no waybill back. An order whose parcel could not be
// stored is sent again with the waybill it kept when it asks the same, and
// is stopped, naming that waybill, when its receiver or express changed:
// either way the site is not asked (and paid) a second time.
TEST_F(GiftConsignmentJobTest, ASecondRunAfterAFailedParcelStoreBuysNoSecondWaybill)
{
    // The third case changes the express in the shared parameters, so the original is put back at
    // the start of each case.
    const GiftExpressInfo express = m_params.express;
    const std::wstring changed =
        L"重复申请面单，订单号：1 面单号：YTO:GW1未能保存，此后收件人或物流已改；请到礼品网使用"
        L"或取消该面单";
    // A kept waybill is filed under the name 礼品站 in place of a shop, followed by number, company
    // and order number. The order number is what lets the next run find it.
    const std::string kept = "礼品站|GW1|YTO|1";
    const struct {
        const char* note;
        std::function<void()> between; ///< what changes before the second run
        LoggedLine line;               ///< the order's line in the second run
        std::vector<std::string> keptAfter;
        std::vector<std::string> packages; ///< tids|waybill_code|consign_status
        std::string trade;                 ///< status|trade_expand
    } cases[] = {
        {"the same request uses the kept waybill",
         [] {},
         Info(L"发货成功，订单号：1 收件人：张三"),
         {},
         {"1|GW1|SUCCESSED"},
         std::string(kShipped) + "|YTO:GW1"},
        {"another receiver",
         [this] { ASSERT_GE(m_db.ExecDML("update trade set receiver_name='李四';"), 0); },
         Error(changed),
         {kept},
         {},
         "WAIT_SELLER_SEND_GOODS|"},
        {"another express",
         [this] { m_params.express.express_code = L"ZTO-E"; },
         Error(changed),
         {kept},
         {},
         "WAIT_SELLER_SEND_GOODS|"},
        // Last: the table stays unreadable.
        {"the kept numbers cannot be read",
         [this] { ASSERT_GE(m_db.ExecDML("alter table waybill_uncancelled rename to gone;"), 0); },
         Error(L"读取未取消面单失败，未申请面单，订单号：1"),
         {},
         {},
         "WAIT_SELLER_SEND_GOODS|"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_params.express = express;
        StartWithOrderOne();
        // The first run buys a waybill and cannot store the parcel, which is what puts the number
        // into waybill_uncancelled.
        FailOn(m_gift, "before insert on package");
        ASSERT_EQ(Run({L"1"}), 0);
        ASSERT_EQ(JoinedRows(m_db, "select seller_nick,waybill_code,cp_code,tids from "
                                   "waybill_uncancelled"),
                  std::vector<std::string>{kept});
        // The gift database accepts parcels again, so what happens in the second run depends on
        // the change made next and not on the old failure.
        ASSERT_GE(m_gift.ExecDML("drop trigger fail_write;"), 0);
        row.between();
        // Both counts are taken after the first run, so the purchase made there does not hide a
        // second one.
        const size_t bought = WaybillCalls().size();
        const size_t sends = Sent(kOfflineSend).size();
        m_sink.lines.clear();

        // The expected parcels also tell the result: the one case that lists a parcel succeeds,
        // the three without one fail.
        EXPECT_EQ(Run({L"1"}), row.packages.empty() ? 0 : 1);
        EXPECT_EQ(WaybillCalls().size(), bought) << "no second waybill is bought";
        ASSERT_EQ(m_sink.lines.size(), 3u) << ::testing::PrintToString(m_sink.lines);
        EXPECT_EQ(m_sink.lines[1], row.line);
        EXPECT_EQ(Packages("tids,waybill_code,consign_status"), row.packages);
        // Each expected parcel stands for one send: the unchanged request is sent once, the other
        // cases not at all.
        EXPECT_EQ(Sent(kOfflineSend).size(), sends + row.packages.size());
        EXPECT_EQ(Trade("1"), (std::vector<std::string>{row.trade}));
        // The last case has renamed the table, so it cannot be queried; both of its lists are
        // empty, which skips the check. The first case also expects no kept row but has one
        // parcel, so there the table is read and must be empty.
        if (!row.keptAfter.empty() || row.packages.size() == 1) {
            EXPECT_EQ(JoinedRows(m_db, "select seller_nick,waybill_code,cp_code,tids from "
                                       "waybill_uncancelled"),
                      row.keptAfter)
                << "a stored parcel's waybill is no longer kept";
        }
    }
}

// A success envelope is no waybill: without its number or its company the
// answer buys nothing to ship, so nothing is stored, kept or sent, and the
// order's next run asks again.
TEST_F(GiftConsignmentJobTest, AnAnswerWithoutWaybillNumberOrCompanyIsRefused)
{
    const struct {
        const char* note;
        std::string members; ///< of the site's success envelope
    } cases[] = {
        {"empty answer", "{}"},
        {"empty number", R"({"cp_code":"YTO","waybill_code":""})"},
        {"no number", R"({"cp_code":"YTO"})"},
        {"empty company", R"({"cp_code":"","waybill_code":"GW1"})"},
        {"no company", R"({"waybill_code":"GW1"})"},
        {"both empty", R"({"cp_code":"","waybill_code":""})"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        StartWithOrderOne();
        // One scripted answer, used up by the first run below; the second run then gets the fake
        // site's usual answer with number and company.
        m_site.Relay().Script(FakeGiftSite::kWaybill,
                              {{FakeGiftSite::Answer(FakeGiftSite::kWaybill, row.members)}});
        const size_t sends = Sent(kOfflineSend).size();
        m_sink.lines.clear();

        EXPECT_EQ(Run({L"1"}), 0);
        EXPECT_EQ(m_sink.lines,
                  (std::vector<LoggedLine>{
                      Info(L"开始代发货"),
                      Error(L"获取面单失败，订单号：1 收件人：张三失败，错误：礼品站未返回面单号"),
                      Info(L"完成代发货")}));
        // With no parcel, no number on the trade and no kept waybill, there is nothing that would
        // mark the order as a repeat. This is why the second run may ask the site again.
        EXPECT_EQ(Packages("tids"), std::vector<std::string>{});
        EXPECT_EQ(Trade("1"), (std::vector<std::string>{"WAIT_SELLER_SEND_GOODS|"}));
        EXPECT_EQ(Sent(kOfflineSend).size(), sends) << "nothing shipped at the platform";
        EXPECT_EQ(JoinedRows(m_db, "select waybill_code from waybill_uncancelled"),
                  std::vector<std::string>{});

        // The site's next, whole answer ships the order.
        m_sink.lines.clear();
        EXPECT_EQ(Run({L"1"}), 1);
        EXPECT_EQ(m_sink.lines[1], Info(L"发货成功，订单号：1 收件人：张三"));
        EXPECT_EQ(Trade("1"), (std::vector<std::string>{std::string(kShipped) + "|YTO:GW1"}));
    }
}
