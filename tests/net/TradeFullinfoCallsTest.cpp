/*
 * Runs the full-trade fetch, direct and queued, against a scripted relay and checks the request,
 * the parsed record, the order event and the usage counters. Tests script the relay's answers
 * first, then call Get or TradeFullinfoGetAsync. The direct call parses, counts and posts the
 * event itself, while the queued one leaves the answer to its callback. Failed calls have to leave
 * the caller's record and sub-orders as they were. The last test adds a vendor server that
 * receives the usage report.
 */
#include "net/TradeFullinfoCalls.h"

#include "common/TextConversion.h"
#include "tests/fakes/FakeVendorServer.h"
#include "tests/net/TradeCallFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using daxfake::FakePlatformRelay;
using daxfake::FixtureText;
using daxtest::kFixtureShop;

namespace {

constexpr const char* kMethod = "taobao.trade.fullinfo.get";
// The id of the trade in trade_fullinfo_get.json. A fetch answered with a different id is refused,
// so the two have to change together.
constexpr const wchar_t* kTid = L"4012233445566771234";

class TradeFullinfoCallsTest : public daxtest::TradeCallFixture {
protected:
    ApiResult Get(TradeRecord& record, OrderItemList& orders,
                  const std::wstring& nick = kFixtureShop)
    {
        return TradeFullinfoGet(nick, kTid, nullptr, record, orders, m_context);
    }
};

TEST_F(TradeFullinfoCallsTest, RequestAsksForTheOaidAndTheFullFieldList)
{
    const std::string fields = WideToUtf8A(kTradeFullinfoFields);
    // Pins the length of the field list, so a field added or dropped by accident shows here. A
    // wanted change has to update the number.
    EXPECT_EQ(fields.size(), 502u);
    TradeRecord record;
    OrderItemList orders;
    // No answer is scripted and the result is ignored, because this test looks at the request
    // alone.
    Get(record, orders);
    const auto call = OnlyCall();
    EXPECT_EQ(call.params.at("method"), kMethod);
    EXPECT_EQ(call.params.at("session"), "fixture-session");
    EXPECT_EQ(call.params.at("include_oaid"), "true");
    EXPECT_EQ(call.params.at("tid"), WideToUtf8A(kTid));
    EXPECT_EQ(call.params.at("fields"), fields);
    // A shop missing from m_list has no session to send, so the builder returns an empty text
    // instead of a request.
    EXPECT_EQ(BuildTradeFullinfoGetRequest(L"陌生店", kTid, kTradeFullinfoFields, m_list), L"");
}

TEST_F(TradeFullinfoCallsTest, TradeIsParsedReportedAndCounted)
{
    m_relay.Script(kMethod, {{FixtureText("trade_fullinfo_get.json")}});
    TradeRecord record;
    OrderItemList orders;
    ASSERT_EQ(Get(record, orders), kApiOk);
    EXPECT_EQ(record.tid, kTid);
    EXPECT_EQ(record.receiver_name, L"李明");
    EXPECT_EQ(record.receiver_zip, L"12.35");
    EXPECT_EQ(record.ordernum, 3);
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[2]->oid, L"40122334455667712343");
    // One successful fetch adds 1 to PropImg and 1 to the total, which is kept separately.
    EXPECT_EQ(Pending(TopApiCounter::PropImg), 1);
    EXPECT_EQ(m_counters->pendingTotal.load(), 1);

    const auto events = PostsSettled("/event/Order");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].params.at("tradeIds"), WideToUtf8A(kTid));
    EXPECT_EQ(events[0].params.at("userId"), WideToUtf8A(kFixtureShop));
    EXPECT_EQ(events[0].params.at("operation"), "query");
}

TEST_F(TradeFullinfoCallsTest, NumericIdsBeyondDoublesArriveDigitForDigit)
{
    // The platform also sends the ids as bare numbers; 19 and 20 digits are
    // more than a double holds, so a reader going through doubles would store
    // the trade under a neighbouring id.
    const std::string numeric = daxfake::WithNumericIds(FixtureText("trade_fullinfo_get.json"));
    // These three checks prove the input before it is used. The ids must really stand without
    // quotes, and the tid must be one that a double changes: doubles near 4e18 lie 512 apart, and
    // 4012233445566771234 is no multiple of 512. The 20-digit oid does not even fit an unsigned
    // 64-bit integer, which ends near 1.8e19, so its digits have to be kept as text.
    ASSERT_NE(numeric.find("\"tid\": 4012233445566771234,"), std::string::npos);
    ASSERT_NE(numeric.find("\"oid\": 40122334455667712343,"), std::string::npos);
    ASSERT_NE(std::to_string(static_cast<long long>(4012233445566771234.0)), WideToUtf8A(kTid));
    // Answers are served in order: the first Get receives the bare numbers, the second the quoted
    // ids.
    m_relay.Script(kMethod, {{numeric}, {FixtureText("trade_fullinfo_get.json")}});
    TradeRecord record;
    OrderItemList orders;
    ASSERT_EQ(Get(record, orders), kApiOk);
    TradeRecord quoted;
    OrderItemList quotedOrders;
    ASSERT_EQ(Get(quoted, quotedOrders), kApiOk);

    EXPECT_EQ(record.tid, kTid);
    EXPECT_EQ(record.num_iids, L"652967712341,652967712342,652967712343");
    EXPECT_EQ(record, quoted) << "the same trade as with the ids quoted";
    ASSERT_EQ(orders.size(), 3u);
    ASSERT_EQ(quotedOrders.size(), 3u);
    EXPECT_EQ(orders[0]->oid, L"40122334455667712341");
    EXPECT_EQ(orders[2]->oid, L"40122334455667712343");
    EXPECT_EQ(orders[2]->tid, kTid);
    EXPECT_EQ(orders[2]->sku_id, L"555667712343");
    // The elements are pointers, so they are dereferenced to compare the contents and not the
    // addresses. The size checks above keep the index in range.
    for (size_t i = 0; i < orders.size(); ++i)
        EXPECT_EQ(*orders[i], *quotedOrders[i]) << "sub-order " << i;
    const auto events = PostsSettled("/event/Order");
    ASSERT_FALSE(events.empty());
    // Both fetches ask for the same trade, so the first event must carry kTid whichever fetch it
    // came from.
    EXPECT_EQ(events[0].params.at("tradeIds"), WideToUtf8A(kTid));
}

TEST_F(TradeFullinfoCallsTest, FailuresLeaveTheRecordAlone)
{
    // Two answers for three calls: the third Get stops at the missing login data and never needs
    // one.
    m_relay.Script(kMethod,
                   {{"{\"trade_fullinfo_get_response\":{\"request_id\":\"x\"}}"},
                    {FakePlatformRelay::ErrorAnswer(15, "Remote service error",
                                                    "isv.trade-not-exist", "交易不存在")}});
    TradeRecord record;
    record.custom1 = L"kept";
    OrderItemList orders;
    EXPECT_EQ(Get(record, orders), kApiCancelled) << "an answer without a trade";
    EXPECT_EQ(Get(record, orders), kApiErrorHigh);
    // The text is put together as (code)message(sub code)sub message.
    EXPECT_EQ(g_TradeErrorText.Get(), L"(15)Remote service error(isv.trade-not-exist)交易不存在");
    EXPECT_EQ(Get(record, orders, L"陌生店"), kApiNoLoginData);
    EXPECT_EQ(g_TradeErrorText.Get(), L"读取陌生店登录信息失败,请重新登录该账号");
    // A fresh record with the same custom1 is compared as a whole, so a write to another compared
    // field during the three failures would show as well.
    TradeRecord untouched;
    untouched.custom1 = L"kept";
    EXPECT_EQ(record, untouched);
    EXPECT_TRUE(orders.empty());
    EXPECT_EQ(m_counters->pendingTotal.load(), 0);
    EXPECT_TRUE(PostsSettled("/event/Order").empty());
}

TEST_F(TradeFullinfoCallsTest, QueuedCallHandsTheAnswerToTheCallback)
{
    m_relay.Script(kMethod, {{FixtureText("trade_fullinfo_get_oaid.json")}});
    daxtest::CallbackProbe probe;
    TradeRecord record;
    OrderItemList orders;
    auto callback = probe.Callback();
    // The bulk download's callback: find the trade and parse it on the pool thread.
    ApiCallback parse = [&](ApiResult code, cJSON* json, void* userData, const wchar_t* error) {
        if (code == kApiOk && json != nullptr)
            ParseFullTrade(kFixtureShop, daxtest::TradeOf(JsonItemRef(json, false)), L"", L"",
                           record, orders);
        // Wakes the probe last. Calling it before the parse would let the test read record and
        // orders while the pool thread still fills them.
        callback(code, json, userData, error);
    };
    int tag = 0;
    // kApiOk means here that the call was queued. Its outcome arrives through the callback,
    // together with the untouched userData pointer.
    ASSERT_EQ(TradeFullinfoGetAsync(kFixtureShop, kTid, parse, &tag, nullptr, m_context), kApiOk);
    const auto outcome = probe.WaitFor();
    EXPECT_EQ(outcome.code, kApiOk);
    EXPECT_EQ(outcome.userData, &tag);
    EXPECT_EQ(record.encrypt_receiver_address, L"1Aho2TXXxSZLCNN4q9D4ThSBiaP9ibZvNJvb9Y7cHZ1U6ibb");
    EXPECT_EQ(orders.size(), 3u);
    EXPECT_EQ(OnlyCall().params.at("include_oaid"), "true");
    EXPECT_EQ(m_counters->pendingTotal.load(), 0) << "the callbacks count for themselves";
    EXPECT_TRUE(PostsSettled("/event/Order").empty());
}

TEST_F(TradeFullinfoCallsTest, QueuedCallWithoutLoginDataQueuesNothing)
{
    daxtest::CallbackProbe probe;
    EXPECT_EQ(TradeFullinfoGetAsync(L"陌生店", kTid, probe.Callback(), nullptr, nullptr, m_context),
              kApiNoLoginData);
    EXPECT_EQ(g_TradeErrorText.Get(), kAsyncNoLoginDataText);
    // There is no event to wait for when nothing should happen, so a wrongly queued call gets 50
    // ms to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(probe.Count(), 0u);
    EXPECT_TRUE(m_relay.Calls().empty());
}

} // namespace

namespace {

// The answer of another trade, or one whose numbers do not fit, leaves the
// caller's record alone and says why.
TEST_F(TradeFullinfoCallsTest, AnswerOfAnotherTradeIsRefused)
{
    const std::string good = FixtureText("trade_fullinfo_get.json");
    // kTid is asked for each time. The first two answers hold a proper trade object with a
    // different id, the third holds a text where the object belongs, and the reason shown differs
    // accordingly.
    const struct {
        const char* note;
        std::string answer;
        std::wstring reason;
    } cases[] = {
        {"another trade", FixtureText("trade_fullinfo_get_oaid.json"),
         L"返回的订单号4012233445566775678不是所请求的订单"},
        {"a closed stranger",
         R"({"trade_fullinfo_get_response":{"trade":{"tid":1,"status":"TRADE_CLOSED"}}})",
         L"返回的订单号1不是所请求的订单"},
        {"trade is a text", R"({"trade_fullinfo_get_response":{"trade":"oops"}})",
         L"返回的订单不是对象"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_relay.Script(kMethod, {{row.answer}});
        TradeRecord record;
        // Set beforehand so that a write shows: the closed stranger would turn it into
        // TRADE_CLOSED.
        record.status = L"WAIT_SELLER_SEND_GOODS";
        OrderItemList orders;
        EXPECT_EQ(Get(record, orders), kApiBadAnswer);
        EXPECT_EQ(g_TradeErrorText.Get(), row.reason);
        EXPECT_EQ(record.status, L"WAIT_SELLER_SEND_GOODS");
        EXPECT_TRUE(orders.empty());
    }
}

// The 200th counted call of a shop reports its usage to the vendor's server once.
TEST_F(TradeFullinfoCallsTest, TwoHundredthCountedCallReportsTheUsage)
{
    // Outlives the test: the report's answer may still be on its way.
    static auto* vendorClient = new CDaxHttpClient;
    daxfake::FakeVendorServer vendor;
    vendor.AddApp("main-key", "main-secret");
    vendorClient->SetServerUrls(vendor.FirstUrl(), vendor.SecondUrl());
    m_context.dax = vendorClient;

    // Starts two calls short of the report: 150 + 48 = 198. The total is a field of its own and
    // has to be set to match the two counters.
    m_counters->pending[static_cast<int>(TopApiCounter::PropImg)] = 150;
    m_counters->pending[static_cast<int>(TopApiCounter::Picture)] = 48;
    m_counters->pendingTotal = 198;
    m_relay.Script(kMethod, {{FixtureText("trade_fullinfo_get.json")},
                             {FixtureText("trade_fullinfo_get.json")}});
    TradeRecord record;
    OrderItemList orders;
    ASSERT_EQ(Get(record, orders), kApiOk);
    EXPECT_EQ(m_counters->pendingTotal.load(), 199) << "199 pending calls stay here";
    ASSERT_EQ(Get(record, orders), kApiOk);
    EXPECT_EQ(m_counters->pendingTotal.load(), 0) << "taken by the report";

    // The report may arrive after Get has returned, so the server is polled for up to 5 seconds.
    // If it never comes, the size check below fails instead of the test hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (vendor.First().CallCount("dax.topapiuse.add") == 0 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto calls = vendor.First().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].signatureValid);
    // 150 plus the two fetches makes 152. The 48 picture calls travel in the same report although
    // no fetch here added to them.
    EXPECT_EQ(calls[0].params.at("propimgcount"), "152");
    EXPECT_EQ(calls[0].params.at("picturecount"), "48");
}

} // namespace
