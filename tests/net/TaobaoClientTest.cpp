/*
 * Sends signed requests to a fake relay and checks how often and after which waits they are
 * repeated. The waiter and the scheduler only record the waits, so schedules of several minutes
 * run at once. The synchronous calls return the final code themselves, and ExecuteTopRequest adds
 * an error text for the caller. The asynchronous call returns after queuing and reports a single
 * time through a callback. The tables pair scripted answers with the expected code, sends and
 * waits.
 */
#include "net/TaobaoClient.h"

#include "common/TextConversion.h"
#include "net/CredentialList.h"
#include "net/RequestParamsEx.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/net/ApiTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxtest::CallbackProbe;
using daxtest::RecordingScheduler;
using daxtest::RecordingWaiter;
using daxtest::Waits;

namespace {

constexpr const char* kMethod = "taobao.trade.fullinfo.get";
// The waits double from 3 seconds until 48 and then stay at the cap of 60.
const Waits kAllTenWaits = {3000ms,  6000ms,  12000ms, 24000ms, 48000ms,
                            60000ms, 60000ms, 60000ms, 60000ms, 60000ms};

// An answer that leads to a repeat on both the synchronous and the asynchronous path.
RelayAnswer Limit()
{
    return {FakePlatformRelay::ErrorAnswer(7, "App Call Limited", "accesscontrol.limited")};
}

class TaobaoClientTest : public ::testing::Test {
protected:
    TaobaoClientTest()
    {
        // The relay and the credential entry must hold the same key and secret, or the relay would
        // find the signatures invalid.
        m_relay.AddApp("12345", "relay-secret");
        m_list.AddCredentialEntry(L"店铺", L"12345", L"relay-secret", L"r", L"sess-1", L"99", L"rt",
                                  kCredentialTradeShop);
        Point(m_client);
    }
    void Point(CTaobaoClient& client)
    {
        // Only the first two addresses lead to the relay, so a request sent to the third would not
        // show up in its calls.
        client.SetUrls({m_relay.Url("/top/rest"), m_relay.Url("/dax/rest"), "http://127.0.0.1:1/"});
    }
    // Builds the finished request text that the send functions take. Init finds the shop's
    // credential in m_list, so the entry must be there already, and the signing uses the secret of
    // that same credential.
    std::wstring Text(const char* method = kMethod)
    {
        CTOPRequestParams params;
        EXPECT_EQ(params.Init(kCredentialTradeShop, L"店铺", Utf8ToWide(method), m_list), 1);
        params.SetParam(L"tid", L"42");
        std::wstring text;
        params.SignAndJoin(text, params.Credential().appSecret);
        return text;
    }

    FakePlatformRelay m_relay;
    CCredentialList m_list;
    RecordingWaiter m_waiter;
    RecordingScheduler m_scheduler;
    // Members are built in the order they are declared and destroyed in reverse, so the scheduler
    // and the waiter must stand above the client that holds their addresses.
    CTaobaoClient m_client{nullptr, &m_scheduler, &m_waiter};
    CallbackProbe m_probe;
};

} // namespace

TEST_F(TaobaoClientTest, UrlByKind)
{
    CTaobaoClient client;
    client.SetUrls({"https://relay/top/rest", "https://rest/dax/rest", "http://gw/mockgw/gw?"});
    // Kinds 3 and 5 have an address of their own; 0, 4 and 11 fall back to the first one, the same
    // as kind 2.
    const struct {
        int kind;
        const char* url;
    } cases[] = {{2, "https://relay/top/rest"}, {3, "https://rest/dax/rest"},
                 {5, "http://gw/mockgw/gw?"},   {0, "https://relay/top/rest"},
                 {4, "https://relay/top/rest"}, {11, "https://relay/top/rest"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(client.GetUrl(row.kind), row.url);
    }
}

TEST_F(TaobaoClientTest, SyncRetrySchedule)
{
    // The limited rows script twelve answers, more than the schedule sends, so one send too many
    // would still meet a limit and show up in the count.
    const struct {
        const char* note;
        std::vector<RelayAnswer> answers;
        int cancelAt; ///< the wait during which stop is pressed; 0 never
        ApiResult code;
        int sends;
        Waits waits;
    } cases[] = {
        {"always limited: ten sends, ten waits (393 s), the last after the tenth send",
         std::vector<RelayAnswer>(12, Limit()), 0, kApiCallLimit, 10, kAllTenWaits},
        {"stop pressed during the third wait",
         std::vector<RelayAnswer>(12, Limit()),
         3,
         kApiCallLimit,
         3,
         {3000ms, 6000ms, 12000ms}},
        {"platform-side error, then an answer",
         {{FakePlatformRelay::ErrorAnswer(15, "remote", "isp.top-remote-connection-timeout")},
          {FakePlatformRelay::SuccessAnswer(kMethod)}},
         0,
         kApiOk,
         2,
         {3000ms}},
        {"consignment refused is repeated",
         {{FakePlatformRelay::ErrorAnswer(15, "x", "CD01")},
          {FakePlatformRelay::ErrorAnswer(15, "x", "OTHER_CONSIGN_FAIL")},
          {FakePlatformRelay::SuccessAnswer(kMethod)}},
         0,
         kApiOk,
         3,
         {3000ms, 6000ms}},
        {"trade on hold is not repeated",
         {{FakePlatformRelay::ErrorAnswer(15, "x", "isv.trade-hold")}},
         0,
         kApiTradeHold,
         1,
         {}},
        {"session invalid is not repeated",
         {{FakePlatformRelay::ErrorAnswer(27, "Invalid session")}},
         0,
         kApiSessionInvalid,
         1,
         {}},
        {"a failed transfer is not repeated", {{"", 502}}, 0, kApiCancelled, 1, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Every row gets its own relay, waiter and client, so counts and waits start from zero.
        FakePlatformRelay relay;
        relay.AddApp("12345", "relay-secret");
        relay.Script(kMethod, row.answers);
        RecordingWaiter waiter(row.cancelAt);
        // The synchronous path needs only the waiter, so the scheduler can be null.
        CTaobaoClient client(nullptr, nullptr, &waiter);
        client.SetUrls({relay.Url("/top/rest"), "", ""});
        ManualResetEvent cancel;
        JsonItemRef json;
        // In the row that stops during wait 3 the order is send, 3 s, send, 6 s, send, 12 s cut
        // short. The result is then the code of the last answer and not a code for the cancel.
        EXPECT_EQ(SendTopRequestSync(Text(), &cancel, json, client), row.code);
        EXPECT_EQ(relay.CallCount(kMethod), row.sends);
        EXPECT_EQ(waiter.RecordedWaits(), row.waits);
        // The JSON is filled only on success; after a failure it stays null.
        EXPECT_EQ(json.Get() != nullptr, row.code == kApiOk);
        // Repeated sends must carry a valid signature as well, not just the first.
        for (const auto& call : relay.Calls())
            EXPECT_TRUE(call.signatureValid);
    }
}

TEST_F(TaobaoClientTest, SyncSendWithoutCancelEventSleepsThroughTheWaits)
{
    m_relay.Script(kMethod, {Limit(), {FakePlatformRelay::SuccessAnswer(kMethod)}});
    JsonItemRef json;
    // A null cancel event is allowed; the wait still goes through the client's waiter.
    EXPECT_EQ(SendTopRequestSync(Text(), nullptr, json, m_client), kApiOk);
    EXPECT_EQ(m_waiter.RecordedWaits(), Waits{3000ms});
    const auto call = m_relay.Calls().back();
    EXPECT_EQ(call.path, "/top/rest") << "platform calls go to the relay (kind 2)";
    EXPECT_EQ(call.params.at("method"), kMethod);
    EXPECT_EQ(call.params.at("session"), "sess-1");
    EXPECT_EQ(call.params.at("v"), "2.0");
}

TEST_F(TaobaoClientTest, ExecuteRefusesAnEmptyTextWithoutSending)
{
    CCallErrorText errorText;
    JsonItemRef json;
    // An empty text means that no request could be built for want of login data. The message names
    // the shop and is stored both with the caller and in the client.
    EXPECT_EQ(ExecuteTopRequest(errorText, L"无凭据店", L"", nullptr, json, m_client),
              kApiNoLoginData);
    EXPECT_EQ(errorText.Get(), L"读取无凭据店登录信息失败,请重新登录该账号");
    EXPECT_EQ(m_client.LastErrorText(), errorText.Get());
    EXPECT_TRUE(m_relay.Calls().empty());
}

TEST_F(TaobaoClientTest, ExecuteCopiesTheErrorTextOnlyOnFailure)
{
    CCallErrorText errorText;
    // A marker that shows whether a call touched the caller's text.
    errorText.Set(L"earlier");
    m_relay.Script(
        kMethod, {{FakePlatformRelay::SuccessAnswer(kMethod)},
                  {FakePlatformRelay::ErrorAnswer(40, "Missing", "isv.missing-parameter", "tid")}});
    JsonItemRef json;
    EXPECT_EQ(ExecuteTopRequest(errorText, L"店铺", Text(), nullptr, json, m_client), kApiOk);
    EXPECT_EQ(errorText.Get(), L"earlier") << "success leaves the caller's text alone";
    ASSERT_NE(json.Get(), nullptr);

    EXPECT_EQ(ExecuteTopRequest(errorText, L"店铺", Text(), nullptr, json, m_client), kApiError);
    // The text joins code, message, sub-code and sub-message, here 40, Missing,
    // isv.missing-parameter and tid.
    EXPECT_EQ(errorText.Get(), L"(40)Missing(isv.missing-parameter)tid");
    // Neither the success nor this kind of error leads to a repeat.
    EXPECT_TRUE(m_waiter.RecordedWaits().empty());
}

TEST_F(TaobaoClientTest, AsyncRetryScheduleAndReport)
{
    // The limited row has the same ten waits as the synchronous schedule, 393 seconds in all, but
    // four of the 60 second waits come first. Here a send also follows the last wait, which makes
    // eleven instead of ten.
    const struct {
        const char* note;
        std::vector<RelayAnswer> answers;
        ApiResult code;
        int sends;
        Waits waits;
    } cases[] = {
        {"always limited: eleven sends, then one report",
         std::vector<RelayAnswer>(12, Limit()),
         kApiCallLimit,
         11,
         {60000ms, 60000ms, 60000ms, 60000ms, 3000ms, 6000ms, 12000ms, 24000ms, 48000ms, 60000ms}},
        {"consignment refused, then an answer",
         {{FakePlatformRelay::ErrorAnswer(15, "x", "cd01")},
          {FakePlatformRelay::SuccessAnswer(kMethod)}},
         kApiOk,
         2,
         {60000ms}},
        {"trade on hold is reported at once",
         {{FakePlatformRelay::ErrorAnswer(15, "x", "isv.trade-hold")}},
         kApiTradeHold,
         1,
         {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        FakePlatformRelay relay;
        relay.AddApp("12345", "relay-secret");
        relay.Script(kMethod, row.answers);
        RecordingScheduler scheduler;
        CallbackProbe probe;
        CTaobaoClient client(nullptr, &scheduler, &m_waiter);
        client.SetUrls({relay.Url("/top/rest"), "", ""});
        client.SetLastErrorText(L"untouched");
        // Only its address matters: the callback must hand back the same pointer. The variable has
        // to live until the callback has run, which the WaitFor below makes sure of.
        int userData = 0;
        // The return value says only that the request was queued; the result of the call comes
        // with the callback.
        EXPECT_EQ(SendTopRequestAsync(kTopKindPlatform, Text(), probe.Callback(), &userData,
                                      nullptr, client),
                  kApiOk);
        const auto outcome = probe.WaitFor();
        EXPECT_EQ(outcome.code, row.code);
        EXPECT_EQ(outcome.userData, &userData);
        // A report carries either JSON or an error text, depending on the code.
        EXPECT_EQ(outcome.json.empty(), row.code != kApiOk);
        EXPECT_EQ(outcome.hasErrorText, row.code != kApiOk);
        EXPECT_EQ(relay.CallCount(kMethod), row.sends);
        EXPECT_EQ(scheduler.RecordedWaits(), row.waits);
        EXPECT_EQ(client.LastErrorText(), L"untouched") << "queued completions keep it";
        if (row.code == kApiCallLimit)
            EXPECT_EQ(outcome.errorText, L"(7)App Call Limited(accesscontrol.limited)");
    }
}

TEST_F(TaobaoClientTest, AsyncKindPicksTheEndpoint)
{
    // The kind chooses the address, so this request must arrive at the second path of the relay.
    EXPECT_EQ(SendTopRequestAsync(kTopKindDaxRest, Text("dax.any.get"), m_probe.Callback(), nullptr,
                                  nullptr, m_client),
              kApiOk);
    EXPECT_EQ(m_probe.WaitFor().code, kApiOk);
    EXPECT_EQ(m_relay.Calls().back().path, "/dax/rest");
}

TEST_F(TaobaoClientTest, AsyncEmptyTextIsRefused)
{
    // The refusal is told by the return value alone, and no callback follows.
    EXPECT_EQ(
        SendTopRequestAsync(kTopKindPlatform, L"", m_probe.Callback(), nullptr, nullptr, m_client),
        kApiNoLoginData);
    EXPECT_EQ(m_client.LastErrorText(), kAsyncNoLoginDataText);
    // Gives a callback from another thread time to arrive, since a count taken at once could miss
    // it.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(m_probe.Count(), 0u);
    EXPECT_TRUE(m_relay.Calls().empty());
}

TEST_F(TaobaoClientTest, AsyncCancelDuringAWaitReportsTheLastCode)
{
    // Makes the scheduled wait an hour long, so within the test only the cancel can end it.
    m_scheduler.SetStandIn(1h);
    m_relay.Script(kMethod, {Limit(), Limit()});
    ManualResetEvent cancel;
    SendTopRequestAsync(kTopKindPlatform, Text(), m_probe.Callback(), nullptr, &cancel, m_client);
    // The cancel has to fall into a wait, so the test goes on only when the first repeat has been
    // scheduled. Set earlier, the event could come before the first answer.
    ASSERT_TRUE(m_scheduler.WaitForSchedule());
    cancel.Set();
    EXPECT_EQ(m_probe.WaitFor().code, kApiCallLimit);
    // The second scripted answer stays unused, because a cancelled wait is not followed by another
    // send.
    EXPECT_EQ(m_relay.CallCount(kMethod), 1);
}
