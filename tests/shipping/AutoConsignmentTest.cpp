/*
 * Runs the automatic consignment of whole shops against a fake relay and checks which trades are
 * sent, in which order and under which waybill numbers. The fixture answers the sold-trades query
 * from a list per session, so a test fills the lists, runs the job and reads back the recorded
 * calls and log lines. One run visits the given shops in turn: it asks for the count, then reads
 * the pages from the last to the first and sends their rows. The waybill counter belongs to the
 * run, not to the shop. Further tests cover amounts read in fen, failures, a stop request and
 * numbers that run out.
 */
#include "shipping/AutoConsignment.h"

#include "common/ManualResetEvent.h"
#include "tests/fakes/FakeTradeAnswers.h"
#include "tests/shipping/ConsignmentTestSupport.h"

#include <map>
#include <thread>

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxfake::RelayCall;
using daxfake::SoldTrade;
using namespace daxtest;

namespace {

constexpr const char* kSoldGet = "taobao.trades.sold.get";
constexpr const char* kSellerSend = "alibaba.ascp.logistics.seller.send";
constexpr const char* kQimenEvents = "taobao.qimen.events.produce";
const std::wstring kSecondShop = L"二店";

class AutoConsignmentTest : public ConsignmentTest {
protected:
    void SetUp() override
    {
        ConsignmentTest::SetUp();
        // The second shop gets its own session, "sess-2", because the relay tells the shops apart
        // by that parameter alone.
        m_list.AddCredentialEntry(kSecondShop.c_str(), L"12345", L"relay-secret", L"r", L"sess-2",
                                  L"98", L"rt", kCredentialTradeShop);
        // The waiting trades of each shop (by session); pages of 80 in order.
        m_relay.Respond(kSoldGet, [this](const RelayCall& call) -> RelayAnswer {
            // operator[] adds an empty list for a session no test has filled, so such a shop
            // reports a total of 0.
            const std::vector<SoldTrade>& trades = m_waiting[call.params.at("session")];
            const std::string total = std::to_string(trades.size());
            // A page size of 1 marks the count query: it gets the total and no rows.
            if (call.params.at("page_size") == "1")
                return {daxfake::TradeListAnswer(kSoldGet, {}, total, "false")};
            const size_t page = std::stoul(call.params.at("page_no"));
            std::vector<SoldTrade> rows;
            // Pages count from 1. With 81 trades, page 2 starts at index 80 and holds one row, and
            // has_next is "false" because 160 is not below 81.
            for (size_t i = (page - 1) * 80; i < trades.size() && i < page * 80; ++i)
                rows.push_back(trades[i]);
            return {daxfake::TradeListAnswer(kSoldGet, rows, total,
                                             page * 80 < trades.size() ? "true" : "false")};
        });
        m_relay.Respond(kSellerSend, [](const RelayCall&) { return Confirmed(kSellerSend); });
    }
    // Appends trades numbered from 1, such as T1 to T81. The default payment of 10.00 stays under
    // the default limit of RunWaybills, 10000 fen or 100.00 yuan.
    void Waiting(const std::string& session, int count, const std::string& prefix,
                 const std::string& payment = "10.00")
    {
        for (int i = 1; i <= count; ++i)
            m_waiting[session].push_back(
                {prefix + std::to_string(i), "WAIT_SELLER_SEND_GOODS", "", "", "", "", payment});
    }
    // The given number counts as used already: the first parcel gets the one after it.
    void RunWaybills(const std::wstring& first, std::vector<std::wstring> shops,
                     int64_t limitFen = 10000)
    {
        AutoConsignmentParams params;
        params.firstWaybill = first;
        params.companyCode = L"YTO";
        params.amountLimitFen = limitFen;
        CAutoConsignmentRun(m_sink, nullptr, params, m_stop, m_context).Run(shops);
    }
    /// (tid, out_sid) of each offline send, in order.
    std::vector<std::pair<std::string, std::string>> OfflineSends() const
    {
        std::vector<std::pair<std::string, std::string>> sends;
        for (const FormParams& params : Sent(kOfflineSend)) {
            const std::string& pkgs = params.at("consign_pkgs");
            // 11 is the length of the text "out_sid":" with its quotes, so the number starts right
            // there and runs to the next quote.
            const size_t at = pkgs.find("\"out_sid\":\"") + 11;
            sends.emplace_back(params.at("tid"), pkgs.substr(at, pkgs.find('"', at) - at));
        }
        return sends;
    }
    std::vector<std::string> PageNumbers(const std::string& session) const
    {
        std::vector<std::string> pages;
        for (const FormParams& params : Sent(kSoldGet))
            if (params.at("session") == session && params.at("page_size") == "80")
                pages.push_back(params.at("page_no"));
        return pages;
    }

    // Waiting trades by session. Sending does not remove a trade here, so a second run of the same
    // shop meets the same rows.
    std::map<std::string, std::vector<SoldTrade>> m_waiting;
    ManualResetEvent m_stop;
};

} // namespace

TEST(AutoConsignmentAmountTest, LimitAndPaymentReadExactlyInFen)
{
    // Text is read up to the first character that does not belong to the number, and digits below
    // a fen are rounded down: 100.005 gives 10000, while -0.001 gives -1. Text without a digit, or
    // with too many, yields no value.
    const struct {
        const char* note;
        const wchar_t* text;
        std::optional<int64_t> fen;
    } cases[] = {
        {"whole yuan", L"100", 10000},
        {"unit after the number", L"100元", 10000},
        {"below a fen is dropped", L"100.005", 10000},
        {"blanks and decimals", L"  12.5", 1250},
        {"decimals only", L".5", 50},
        {"negative, below a fen rounds down", L"-0.001", -1},
        {"letters only", L"abc", std::nullopt},
        {"empty", L"", std::nullopt},
        {"a point alone", L".", std::nullopt},
        {"too many yuan digits", L"1234567890123456", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ReadAmountLimitFen(c.text), c.fen);
    }
    EXPECT_EQ(PaymentInFen(L"100.01"), 10001);
    EXPECT_EQ(PaymentInFen(L"0.1"), 10); // a float would make this 9.99999 fen
    EXPECT_EQ(PaymentInFen(L"12元"), 1200);
    // Unlike the limit, a payment that cannot be read counts as 0 fen instead of no value.
    EXPECT_EQ(PaymentInFen(L"abc"), 0);
    EXPECT_TRUE(FirstWaybillCanCount(L"YT0099"));
    // A first number without digits is accepted, while blanks are not. Twenty nines are refused;
    // they exceed a signed 64-bit integer.
    EXPECT_TRUE(FirstWaybillCanCount(L"ABC"));
    EXPECT_FALSE(FirstWaybillCanCount(L"99999999999999999999"));
    EXPECT_FALSE(FirstWaybillCanCount(L"   "));
}

TEST_F(AutoConsignmentTest, PagesRunFromTheLastWithEveryRowAnnouncedAndNumbersKeepTheirWidth)
{
    Waiting("sess-1", 81, "T");
    RunWaybills(L"YT0099", {kShop});
    // 81 trades make a last page of one row, which is read first: T81 takes the first number, then
    // T1 to T80 follow.
    EXPECT_EQ(PageNumbers("sess-1"), (std::vector<std::string>{"2", "1"}));
    const auto sends = OfflineSends();
    ASSERT_EQ(sends.size(), 81u);
    // 99 + 1 is 100, padded to the four digits of "0099" behind the prefix YT. The 81st parcel
    // gets 99 + 81 = 180, hence YT0180.
    EXPECT_EQ(sends[0], (std::pair<std::string, std::string>{"T81", "YT0100"}));
    EXPECT_EQ(sends[1], (std::pair<std::string, std::string>{"T1", "YT0101"}));
    EXPECT_EQ(sends[80], (std::pair<std::string, std::string>{"T80", "YT0180"}));

    // The first call is the count query. Its window covers 30 days and ends at the platform's
    // time, 120 seconds ahead of the fixture's local clock.
    const auto count = BusinessParams(Sent(kSoldGet).at(0));
    EXPECT_EQ(count.at("fields"), "tid");
    EXPECT_EQ(count.at("use_has_next"), "false");
    EXPECT_EQ(count.at("start_created"), "2023-10-16 06:15:20");
    EXPECT_EQ(count.at("end_created"), "2023-11-15 06:15:20");
    EXPECT_EQ(count.at("type"), "guarantee_trade,auto_delivery,ec,cod,fixed,step,pre_auth_type");
    EXPECT_EQ(m_sink.lines.front(),
              Info(L"下载订单记录 2023-10-16 06:15:20至2023-11-15 06:15:20时间段  共81个记录\r\n"));
    EXPECT_EQ(m_sink.lines[1], Info(L"店铺：店铺 订单T81 面单号YT0100 发货成功\r\n"));

    // Page 2: one batch per stage; page 1 (80 rows): two batches per stage.
    ASSERT_TRUE(WaitForCalls(kQimenEvents, 12));
    std::map<std::string, int> stages;
    size_t announced = 0;
    for (const FormParams& params : Sent(kQimenEvents)) {
        const std::string& messages = params.at("messages");
        // 10 is the length of the text "status":" with its quotes. The first status found stands
        // for the whole batch.
        const size_t at = messages.find("\"status\":\"") + 10;
        ++stages[messages.substr(at, messages.find('"', at) - at)];
        for (size_t tid = messages.find("\"tid\""); tid != std::string::npos;
             tid = messages.find("\"tid\"", tid + 1))
            ++announced;
    }
    EXPECT_EQ(announced, 4u * 81u) << "every row of each page in each stage";
    EXPECT_EQ(stages, (std::map<std::string, int>{{"QIMEN_CP_NOTIFY", 3},
                                                  {"QIMEN_CP_OUT", 3},
                                                  {"QIMEN_ERP_CHECK", 3},
                                                  {"QIMEN_ERP_TRANSFER", 3}}));
    // The run sends straight from the downloaded rows and stores no trade.
    EXPECT_EQ(Rows("select count(*) from trade"), std::vector<std::string>{"0"});
}

TEST_F(AutoConsignmentTest, NumbersCarryAcrossShopsAndSkippedTradesTakeNone)
{
    // The limit is 100.00 yuan. A1 equals it and is sent, A2 is one fen above and is skipped, and
    // A3 has no payment text and is still sent.
    m_waiting["sess-1"] = {{"A1", "WAIT_SELLER_SEND_GOODS", "", "", "", "", "100.00"},
                           {"A2", "WAIT_SELLER_SEND_GOODS", "", "", "", "", "100.01"},
                           {"A3", "WAIT_SELLER_SEND_GOODS", "", "", "", "", ""}};
    Waiting("sess-2", 2, "B");
    RunWaybills(L"1000", {kShop, kSecondShop});
    // A2 uses up no number, so A3 follows A1 directly, and the second shop goes on at 1003 instead
    // of starting again from 1000.
    EXPECT_EQ(OfflineSends(), (std::vector<std::pair<std::string, std::string>>{
                                  {"A1", "1001"}, {"A3", "1002"}, {"B1", "1003"}, {"B2", "1004"}}));
    EXPECT_NE(std::find(m_sink.lines.begin(), m_sink.lines.end(),
                        Info(L"店铺：店铺 订单A2 金额100.01 不执行发货\r\n")),
              m_sink.lines.end());
}

TEST_F(AutoConsignmentTest, OverFiftyFailuresInARowEndTheShopAfterItsPage)
{
    Waiting("sess-1", 140, "T"); // page 2: 60 rows, all refused
    Waiting("sess-2", 1, "B");
    m_relay.Respond(kOfflineSend, [](const RelayCall& call) -> RelayAnswer {
        if (call.params.at("tid") == "B1")
            return {"{\"alibaba_ascp_logistics_offline_send_response\":{\"result\":{\"success\":"
                    "\"true\"}}}"};
        return {FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.x", "拒绝")};
    });
    RunWaybills(L"1", {kShop, kSecondShop});
    // The limit on failures in a row is passed within page 2, yet all 60 rows of that page are
    // tried; page 1 is then not requested.
    EXPECT_EQ(PageNumbers("sess-1"), std::vector<std::string>{"2"});
    const auto sends = OfflineSends();
    ASSERT_EQ(sends.size(), 61u);
    // Refused sends use up their numbers too: T81 to T140 take 2 to 61, which leaves 62 for B1.
    EXPECT_EQ(sends.back(), (std::pair<std::string, std::string>{"B1", "62"}));
    EXPECT_EQ(m_sink.lines[1].severity, LogSeverity::Error);
    // rfind with position 0 tests for a prefix; the platform's reason after it is not compared.
    EXPECT_EQ(m_sink.lines[1].text.rfind(L"店铺：店铺 订单T81 面单号2 发货返回错误：", 0), 0u);
}

TEST_F(AutoConsignmentTest, CountAndPageFailuresEndOnlyThatShop)
{
    Waiting("sess-1", 90, "T");
    Waiting("sess-2", 1, "B");
    // The three scripted answers go to the first shop's count, the second shop's count and the
    // second shop's page, in that order. Later queries fall back to the fixture's handler.
    m_relay.Script(kSoldGet,
                   {{FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.x", "限流")},
                    {daxfake::TradeListAnswer(kSoldGet, {}, "1", "false")},
                    {FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.y", "坏页")}});
    RunWaybills(L"1", {kShop, kSecondShop, kShop});
    ASSERT_GE(m_sink.lines.size(), 4u);
    EXPECT_EQ(m_sink.lines[0].text.rfind(L"店铺：店铺 下载订单返回错误：", 0), 0u);
    EXPECT_EQ(
        m_sink.lines[2].text.rfind(L"店铺：二店 taobao_trades_sold_get_tids下载订单返回错误：", 0),
        0u);
    // The third shop run reads both pages again.
    EXPECT_EQ(PageNumbers("sess-1"), (std::vector<std::string>{"2", "1"}));
    // All 90 sends come from the third run; the second shop had one waiting trade but lost its
    // page.
    EXPECT_EQ(OfflineSends().size(), 90u);
}

TEST_F(AutoConsignmentTest, StopMeansNoFurtherSendInThePageOrLaterShops)
{
    Waiting("sess-1", 5, "T");
    Waiting("sess-2", 5, "B");
    m_relay.Respond(kSellerSend, [](const RelayCall&) -> RelayAnswer {
        return {"{\"alibaba_ascp_logistics_seller_send_response\":{\"result\":{\"success\":"
                "\"true\"}}}",
                200, 200};
    });
    AutoConsignmentParams params;
    params.kind = AutoConsignmentParams::Kind::SellerDelivery;
    params.courierName = L"王五";
    params.courierMobile = L"139";
    params.amountLimitFen = 10000;
    // Sets the stop event as soon as the first send has reached the relay, so the request comes in
    // the middle of a page.
    std::thread stopper([&] {
        WaitForCalls(kSellerSend, 1);
        m_stop.Set();
    });
    CAutoConsignmentRun(m_sink, nullptr, params, m_stop, m_context).Run({kShop, kSecondShop});
    // The thread uses the fixture's relay and event, and destroying a std::thread that is still
    // joinable would end the program.
    stopper.join();
    EXPECT_EQ(m_relay.CallCount(kSellerSend), 1);
    const auto sent = BusinessParams(Sent(kSellerSend).at(0));
    // Delivery by the seller carries the courier's name and mobile and no waybill number.
    EXPECT_EQ(sent,
              (FormParams{{"delivery_mobile", "139"}, {"delivery_name", "王五"}, {"tid", "T1"}}));
    ASSERT_GE(m_sink.lines.size(), 3u);
    // The send under way is completed and logged as a success before the cancel lines.
    EXPECT_EQ(m_sink.lines[m_sink.lines.size() - 3], Info(L"店铺：店铺 订单T1 发货成功\r\n"));
    EXPECT_EQ(m_sink.lines[m_sink.lines.size() - 2], Error(L"取消发货任务"));
    EXPECT_EQ(m_sink.lines.back(), Error(L"取消发货任务"));
}

TEST_F(AutoConsignmentTest, NumbersThatRunOutEndTheRunWithoutAnEmptyWaybill)
{
    Waiting("sess-1", 3, "T");
    Waiting("sess-2", 1, "B");
    // One below the largest signed 64-bit value, so a single number is left. T1 takes it; T2 finds
    // none, which ends the run for the second shop as well.
    RunWaybills(L"9223372036854775806", {kShop, kSecondShop});
    EXPECT_EQ(OfflineSends(),
              (std::vector<std::pair<std::string, std::string>>{{"T1", "9223372036854775807"}}));
    EXPECT_EQ(m_sink.lines.back(), Error(kWaybillsUsedUpText));
}

// A waiting trade stored with a sub-order under a refund is sent with its
// other sub-orders listed; one with nothing else is sent whole.
TEST_F(AutoConsignmentTest, AStoredTradeWithARefundingSubOrderIsSentWithTheOthersListed)
{
    Waiting("sess-1", 2, "R");
    AddTrade(
        "R1", "店铺",
        {{"WAIT_SELLER_SEND_GOODS", "NO_REFUND"}, {"WAIT_SELLER_SEND_GOODS", "WAIT_SELLER_AGREE"}});
    AddTrade("R2", "店铺", {{"WAIT_SELLER_SEND_GOODS", "NO_REFUND"}});
    RunWaybills(L"YT1", {kShop});
    std::map<std::string, std::string> subOrders;
    for (const FormParams& params : Sent(kOfflineSend)) {
        const auto sub = params.find("sub_tid");
        // "-" stands for a call without sub_tid, that is, a trade sent whole.
        subOrders[params.at("tid")] = sub == params.end() ? "-" : sub->second;
    }
    EXPECT_EQ(subOrders, (std::map<std::string, std::string>{{"R1", "R1-1"}, {"R2", "-"}}));
}
