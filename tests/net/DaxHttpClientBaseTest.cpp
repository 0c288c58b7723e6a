/*
 * Tests the HTTP client base through synchronous and asynchronous sends to a local relay that
 * plays scripted answers. The fixture signs request bodies with a stored shop credential and
 * builds the records that asynchronous sends need. Answers pass through the platform parser and
 * come back as a code, a JSON item and an error text, or reach a probe through the record's
 * callback. Retry waits go through a recording scheduler, so tests can compare the planned delays
 * without sitting through them. Further tests cover cancellation, threads sharing one client and
 * what the exchange log may contain.
 */
#include "net/DaxHttpClientBase.h"

#include "common/ManualResetEvent.h"
#include "common/TextConversion.h"
#include "net/AlibabaClient.h"
#include "net/ApiAnswerParser.h"
#include "net/CredentialList.h"
#include "net/HttpClient.h"
#include "net/RequestParamsEx.h"
#include "net/RetryTimer.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/net/ApiTestSupport.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cwchar>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxtest::CallbackProbe;
using daxtest::Outcome;
using daxtest::RecordingScheduler;
using daxtest::Waits;

namespace {

constexpr const char* kMethod = "taobao.trade.get";

// The router clients' real completion, reading the platform's answers.
class PlatformAnswerClient : public CAlibabaClient {
public:
    // The retrying flag picks the completion: true runs the retry logic of CAlibabaClient, false
    // leaves the outcome to the base class. A null http is passed by most tests; one test brings
    // its own pool.
    PlatformAnswerClient(xnet::HttpClient* http, IRetryScheduler* scheduler, bool retrying)
        : CAlibabaClient(http, scheduler), m_retrying(retrying)
    {
    }
    ApiResult ParseResult(const std::string& reply, JsonItemRef& json,
                          std::wstring& errorText) override
    {
        return ParsePlatformAnswer(reply, json, errorText);
    }
    // Returning 0 without doing anything leaves the record to the base completion, which then
    // calls back once and never schedules a retry.
    int OnAsyncResponse(const std::shared_ptr<AsyncRequestRecord>& record,
                        const xnet::HttpResponse& response) override
    {
        return m_retrying ? CAlibabaClient::OnAsyncResponse(record, response) : 0;
    }

private:
    bool m_retrying;
};

class ApiClientTest : public ::testing::Test {
protected:
    // The relay and the credential list get the same key and secret, as the relay recomputes the
    // signature of what it receives. Both clients point at the same relay and so share its scripts
    // and call counts.
    ApiClientTest()
    {
        m_relay.AddApp("12345", "relay-secret");
        m_list.AddCredentialEntry(L"店铺", L"12345", L"relay-secret", L"r", L"sess-SECRET-1", L"99",
                                  L"rt", kCredentialTradeShop);
        m_client.SetUrl(m_relay.Url());
        m_plain.SetUrl(m_relay.Url());
    }

    // Produces a signed form body for a method. The tid has to be set before SignAndJoin, because
    // the signature covers the parameters present at that moment.
    std::string Body(const char* method = kMethod, const wchar_t* tid = L"42")
    {
        CTOPRequestParams params;
        // Init looks up the shop's credential by nick and kind and returns 1 on success; the
        // secret used for signing below comes from there.
        EXPECT_EQ(params.Init(kCredentialTradeShop, L"店铺", Utf8ToWide(method), m_list), 1);
        params.SetParam(L"tid", tid);
        std::wstring text;
        params.SignAndJoin(text, params.Credential().appSecret);
        return WideToUtf8A(text);
    }

    // Fills a record for one asynchronous request. The record keeps plain pointers to client,
    // probe and cancel event, so these must outlive the request; a null cancel means it cannot be
    // stopped.
    std::shared_ptr<AsyncRequestRecord> Record(CDaxHttpClientBase& client, int retries,
                                               ManualResetEvent* cancel = nullptr)
    {
        auto record = std::make_shared<AsyncRequestRecord>();
        record->client = &client;
        record->header = client.FormHeader();
        record->body = Body();
        record->callback = m_probe.Callback();
        record->userData = &m_probe;
        record->cancel = cancel;
        record->retriesLeft = retries;
        return record;
    }

    // Queues call-limit answers for the default method. Once they are used up, the relay goes back
    // to answering with success.
    void ScriptLimits(int count)
    {
        m_relay.Script(kMethod, std::vector<RelayAnswer>(
                                    count, {FakePlatformRelay::ErrorAnswer(
                                               7, "App Call Limited", "accesscontrol.limited")}));
    }

    // Members are destroyed in reverse order, so the clients go first, while the probe, scheduler
    // and relay they refer to still exist.
    FakePlatformRelay m_relay;
    CCredentialList m_list;
    RecordingScheduler m_scheduler;
    CallbackProbe m_probe;
    PlatformAnswerClient m_client{nullptr, &m_scheduler, true};
    PlatformAnswerClient m_plain{nullptr, &m_scheduler, false};
};

} // namespace

TEST_F(ApiClientTest, HeaderBlocks)
{
    // The lengths pin the exact header blocks, so an added or lost line break shows up here.
    EXPECT_EQ(std::string(m_client.FormHeader()).size(), 85u);
    EXPECT_EQ(std::string(m_client.MultipartHeader()).size(), 95u);
    JsonItemRef json;
    std::wstring errorText;
    ASSERT_EQ(m_client.SendSync(1, Body(), m_client.FormHeader(), nullptr, json, errorText),
              kApiOk);
    const auto call = m_relay.Calls().back();
    EXPECT_TRUE(call.signatureValid) << "the relay accepts the signature";
    EXPECT_EQ(call.params.at("method"), kMethod);
    EXPECT_EQ(call.params.at("session"), "sess-SECRET-1");
}

// One client handles the rows in turn, so a text left from an earlier failure must be cleared by a
// later success, both in the caller's string and in LastErrorText. JSON is handed out on kApiOk
// alone. The error text is built as (code)message(subcode)submessage, for example
// (15)x(CD01)refused, with empty brackets when there is no subcode.
TEST_F(ApiClientTest, SyncSendParsesAndKeepsTheErrorText)
{
    const struct {
        const char* note;
        RelayAnswer answer;
        ApiResult code;
        std::wstring text;
    } cases[] = {
        {"success", {FakePlatformRelay::SuccessAnswer(kMethod)}, kApiOk, L""},
        {"session invalid",
         {FakePlatformRelay::ErrorAnswer(27, "Invalid session")},
         kApiSessionInvalid,
         L"(27)Invalid session()"},
        {"consignment refused",
         {FakePlatformRelay::ErrorAnswer(15, "x", "CD01", "refused")},
         kApiConsignRefused,
         L"(15)x(CD01)refused"},
        {"not JSON", {"<html>502</html>"}, kApiNotJson, kNotJsonText},
        {"empty body", {""}, kApiNotJson, kNotJsonText},
        {"leading blanks", {"\r\n  " + FakePlatformRelay::SuccessAnswer(kMethod)}, kApiOk, L""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_relay.Script(kMethod, {row.answer});
        JsonItemRef json;
        // A leftover text proves that the call overwrites the string, also with an empty one on
        // success.
        std::wstring errorText = L"stale";
        EXPECT_EQ(m_client.SendSync(1, Body(), m_client.FormHeader(), nullptr, json, errorText),
                  row.code);
        EXPECT_EQ(errorText, row.text);
        EXPECT_EQ(m_client.LastErrorText(), row.text);
        EXPECT_EQ(json.Get() != nullptr, row.code == kApiOk);
    }
}

// A failed transfer reports its own text; a cancelled call has none and
// leaves both texts as they were.
TEST_F(ApiClientTest, SyncTransferFailureGivesItsOwnTextAndCancelLeavesTheTextsAlone)
{
    {
        SCOPED_TRACE("HTTP 500");
        m_client.SetLastErrorText(L"earlier");
        // The body is valid JSON, yet status 500 makes this a failed transfer: the body is not
        // parsed and json stays null.
        m_relay.Script(kMethod, {{"{}", 500}});
        JsonItemRef json;
        std::wstring errorText = L"mine";
        EXPECT_EQ(m_client.SendSync(1, Body(), m_client.FormHeader(), nullptr, json, errorText),
                  kApiCancelled);
        EXPECT_EQ(errorText, std::wstring(kTransferFailedText) + L"HTTP status 500");
        EXPECT_EQ(m_client.LastErrorText(), errorText);
        EXPECT_EQ(json.Get(), nullptr);
    }
    {
        SCOPED_TRACE("cancel event set while the peer holds the request");
        m_client.SetLastErrorText(L"earlier");
        // held tells that the relay has the request, release lets it answer. Together they keep
        // the call in flight until the stop arrives.
        ManualResetEvent held;
        ManualResetEvent release;
        m_relay.Respond(kMethod, [&](const daxfake::RelayCall&) {
            held.Set();
            // The ten seconds bound the wait, so a test gone wrong ends instead of hanging.
            release.Wait(10s);
            return RelayAnswer{FakePlatformRelay::SuccessAnswer(kMethod)};
        });
        daxtest::LogCapture log;
        ManualResetEvent cancel;
        std::atomic<std::chrono::steady_clock::time_point> set{};
        std::thread stopper([&] {
            held.Wait(10s);
            // The time is taken just before the event is set, so the measured span covers the
            // whole reaction to the stop.
            set = std::chrono::steady_clock::now();
            cancel.Set();
        });
        JsonItemRef json;
        std::wstring errorText = L"mine";
        EXPECT_EQ(m_client.SendSync(1, Body(), m_client.FormHeader(), &cancel, json, errorText),
                  kApiCancelled);
        const auto ended = std::chrono::steady_clock::now();
        stopper.join();
        // The relay may answer only now, after SendSync has returned, so the answer cannot have
        // ended the call.
        release.Set();
        EXPECT_TRUE(held.IsSet());
        EXPECT_LT(ended - set.load(), 500ms) << "the call ends at the stop, not at the answer";
        EXPECT_EQ(errorText, L"mine");
        EXPECT_EQ(m_client.LastErrorText(), L"earlier");
        EXPECT_TRUE(log.Lines().empty()) << "a stop is nobody's failure";
    }
    {
        SCOPED_TRACE("cancel event set before the call: nothing is sent");
        m_client.SetLastErrorText(L"earlier");
        daxtest::LogCapture log;
        ManualResetEvent cancel;
        cancel.Set();
        // Had the request gone out, this limit answer would have changed the texts and the log.
        m_relay.Script(kMethod, {{FakePlatformRelay::ErrorAnswer(7, "limit")}});
        // Earlier blocks already made calls through the same relay, so the count is compared with
        // its value here and not with zero.
        const int calls = m_relay.CallCount(kMethod);
        JsonItemRef json;
        std::wstring errorText = L"mine";
        EXPECT_EQ(m_client.SendSync(1, Body(), m_client.FormHeader(), &cancel, json, errorText),
                  kApiCancelled);
        EXPECT_EQ(m_relay.CallCount(kMethod), calls);
        EXPECT_EQ(errorText, L"mine");
        EXPECT_EQ(m_client.LastErrorText(), L"earlier");
        EXPECT_TRUE(log.Lines().empty()) << "the reply was not parsed or logged";
    }
    {
        SCOPED_TRACE("nothing listening");
        PlatformAnswerClient closed(nullptr, &m_scheduler, true);
        // A refused connection gives no status line, so the text after the fixed part comes from
        // the transport library.
        closed.SetUrl("http://127.0.0.1:1/top/rest");
        JsonItemRef json;
        std::wstring errorText;
        EXPECT_EQ(closed.SendSync(1, Body(), closed.FormHeader(), nullptr, json, errorText),
                  kApiCancelled);
        // rfind from position 0 can match only at the start, so 0 means the text begins with the
        // fixed part.
        EXPECT_EQ(errorText.rfind(kTransferFailedText, 0), 0u) << "the seller's text first";
        EXPECT_GT(errorText.size(), std::wcslen(kTransferFailedText)) << "libcurl's text after it";
        EXPECT_EQ(errorText.find(L"HTTP status"), std::wstring::npos);
        EXPECT_EQ(closed.LastErrorText(), errorText);
    }
}

// Threads failing differently through one client, two with transfers
// refused by status and one with an error answer: each caller gets its own
// call's text, never the other threads'.
TEST_F(ApiClientTest, EachFailedSyncTransferGetsItsOwnErrorText)
{
    constexpr int kCalls = 40;
    const struct {
        const char* method;
        RelayAnswer answer;
        std::wstring text;
    } threads[] = {
        {"taobao.a", {"{}", 500}, std::wstring(kTransferFailedText) + L"HTTP status 500"},
        {"taobao.b", {"busy", 503}, std::wstring(kTransferFailedText) + L"HTTP status 503"},
        {"taobao.c", {FakePlatformRelay::ErrorAnswer(41, "failure C")}, L"(41)failure C()"},
    };
    std::vector<std::thread> running;
    for (const auto& row : threads) {
        m_relay.Script(row.method, std::vector<RelayAnswer>(kCalls, row.answer));
        // row is captured by reference, which holds because the threads array lives until after
        // the joins.
        running.emplace_back([this, &row] {
            const std::string body = Body(row.method);
            for (int i = 0; i < kCalls; ++i) {
                JsonItemRef json;
                std::wstring errorText;
                // Asserts only that the call failed, since the threads fail with different codes;
                // the exact text is compared next.
                EXPECT_NE(
                    m_client.SendSync(1, body, m_client.FormHeader(), nullptr, json, errorText),
                    kApiOk);
                EXPECT_EQ(errorText, row.text) << row.method << " call " << i;
            }
        });
    }
    for (std::thread& thread : running)
        thread.join();
    std::vector<std::wstring> texts;
    for (const auto& row : threads) {
        EXPECT_EQ(m_relay.CallCount(row.method), kCalls);
        texts.push_back(row.text);
    }
    // Which thread finished last is open, so the shared text may be any of the three, but never a
    // mixture or an empty one.
    EXPECT_NE(std::find(texts.begin(), texts.end(), m_client.LastErrorText()), texts.end())
        << "the shared field holds one of the calls' texts";
}

// Two threads receive different error answers through one client. A text kept only in the client
// would sometimes reach the wrong caller, for example failure B in thread a.
TEST_F(ApiClientTest, EachSyncCallGetsItsOwnErrorText)
{
    m_relay.Script("taobao.a",
                   std::vector<RelayAnswer>(40, {FakePlatformRelay::ErrorAnswer(40, "failure A")}));
    m_relay.Script("taobao.b",
                   std::vector<RelayAnswer>(40, {FakePlatformRelay::ErrorAnswer(41, "failure B")}));
    auto run = [this](const char* method, const std::wstring& expected) {
        const std::string body = Body(method);
        for (int i = 0; i < 40; ++i) {
            JsonItemRef json;
            std::wstring errorText;
            m_client.SendSync(1, body, m_client.FormHeader(), nullptr, json, errorText);
            EXPECT_EQ(errorText, expected);
        }
    };
    std::thread a(run, "taobao.a", L"(40)failure A()");
    std::thread b(run, "taobao.b", L"(41)failure B()");
    a.join();
    b.join();
}

// Uses the client without retry logic. Failures come with an error text and no JSON, success the
// other way round, and even a call limit with 6 retries left is reported at once.
TEST_F(ApiClientTest, BaseCompletionCallsBackOnce)
{
    const struct {
        const char* note;
        RelayAnswer answer;
        ApiResult code;
        bool hasErrorText;
        std::wstring text;
    } cases[] = {
        {"success hands out the answer",
         {FakePlatformRelay::SuccessAnswer(kMethod)},
         kApiOk,
         false,
         L""},
        {"error answer",
         {FakePlatformRelay::ErrorAnswer(40, "bad", "isv.x", "y")},
         kApiError,
         true,
         L"(40)bad(isv.x)y"},
        {"call limit is not retried here",
         {FakePlatformRelay::ErrorAnswer(7, "limit")},
         kApiCallLimit,
         true,
         L"(7)limit()"},
        {"empty body", {""}, kApiNotJson, true, kNotJsonText},
        {"transfer failure: the seller's text with the transport's",
         {"", 503},
         kApiCancelled,
         true,
         std::wstring(kTransferFailedText) + L"HTTP status 503"},
    };
    size_t expected = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_relay.Script(kMethod, {row.answer});
        EXPECT_EQ(m_plain.SendAsync(Record(m_plain, 6)), 1);
        // The probe is shared by the rows, so the wait is for the running total: the first row
        // waits for outcome 1, the second for outcome 2.
        const Outcome outcome = m_probe.WaitFor(++expected);
        EXPECT_EQ(outcome.code, row.code);
        EXPECT_EQ(outcome.hasErrorText, row.hasErrorText);
        EXPECT_EQ(outcome.errorText, row.text);
        EXPECT_EQ(outcome.userData, &m_probe);
        EXPECT_EQ(outcome.json.empty(), row.code != kApiOk);
        EXPECT_NE(outcome.thread, std::this_thread::get_id()) << "runs on a pool worker";
    }
    EXPECT_EQ(m_relay.CallCount(kMethod), static_cast<int>(std::size(cases)));
    EXPECT_TRUE(m_scheduler.RecordedWaits().empty());
    // Gives a wrongly repeated callback time to arrive before the final count.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(m_probe.Count(), std::size(cases)) << "one callback per request";
}

// An empty reply is logged with a fixed text, so the log shows that something came back empty.
// Level 300 is enough because this is a failure.
TEST_F(ApiClientTest, EmptyBodyIsLoggedAsTheStandInText)
{
    daxtest::LogCapture log(300);
    m_relay.Script(kMethod, {{""}});
    m_plain.SendAsync(Record(m_plain, 0));
    EXPECT_EQ(m_probe.WaitFor().code, kApiNotJson);
    EXPECT_TRUE(log.Contains("receive data is empty!"));
}

// With runInline set, transfer and callback run on the calling thread. Such a callback must
// therefore not wait for the code that called SendAsync.
TEST_F(ApiClientTest, InlineRequestCompletesBeforeSendReturns)
{
    auto record = Record(m_plain, 0);
    record->runInline = 1;
    m_plain.SendAsync(record);
    ASSERT_EQ(m_probe.Count(), 1u);
    const Outcome outcome = m_probe.WaitFor();
    EXPECT_EQ(outcome.code, kApiOk);
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
}

// The wait depends on the retries left, not on the attempts made. With 6 left it is 3000 ms and it
// doubles down to 48000 ms with 2 left; with 1 left it is 60000 ms, not 96000, and 7 or 8 left
// also give 60000 ms. Starting with 3 therefore gives 24000, 48000 and 60000.
TEST_F(ApiClientTest, RetryScheduleByRetriesLeft)
{
    const struct {
        const char* note;
        int retries;
        // 99 is more than the sends any row allows, so such a row never reaches a success answer.
        int limits; ///< call-limit answers before success
        ApiResult code;
        Waits waits;
    } cases[] = {
        {"3 left, always limited: 4 sends", 3, 99, kApiCallLimit, {24000ms, 48000ms, 60000ms}},
        {"8 left, always limited",
         8,
         99,
         kApiCallLimit,
         {60000ms, 60000ms, 3000ms, 6000ms, 12000ms, 24000ms, 48000ms, 60000ms}},
        {"6 left, two limits then success", 6, 2, kApiOk, {3000ms, 6000ms}},
        {"no retries left", 0, 99, kApiCallLimit, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // A relay, scheduler and probe per row keep unused limit answers and recorded waits out of
        // the next row.
        FakePlatformRelay relay;
        relay.AddApp("12345", "relay-secret");
        relay.Script(kMethod, std::vector<RelayAnswer>(
                                  row.limits, {FakePlatformRelay::ErrorAnswer(7, "limit")}));
        RecordingScheduler scheduler;
        CallbackProbe probe;
        PlatformAnswerClient client(nullptr, &scheduler, true);
        client.SetUrl(relay.Url());
        auto record = Record(client, row.retries);
        // Record sets the fixture's probe as the callback; it is replaced so the outcome reaches
        // this row's probe.
        record->callback = probe.Callback();
        client.SendAsync(record);

        const Outcome outcome = probe.WaitFor();
        EXPECT_EQ(outcome.code, row.code);
        EXPECT_EQ(scheduler.RecordedWaits(), row.waits);
        // One first send plus one send for each recorded wait.
        EXPECT_EQ(relay.CallCount(kMethod), static_cast<int>(row.waits.size()) + 1);
        EXPECT_EQ(outcome.json.empty(), row.code != kApiOk);
        if (row.code != kApiOk)
            EXPECT_EQ(outcome.errorText, L"(7)limit()") << "the last answer's text";
    }
}

// Call limits and platform-side errors (subcode isp.) are sent again, while a shop-side hold, a
// refused consignment, an invalid session, unreadable answers and failed transfers end at once.
// Just the first answer is scripted, so a retried request succeeds on its second send and sends is
// 2.
TEST_F(ApiClientTest, WhichCodesAreRetried)
{
    const struct {
        const char* note;
        RelayAnswer first;
        int sends;
    } cases[] = {
        {"platform-side error", {FakePlatformRelay::ErrorAnswer(15, "x", "isp.top-remote")}, 2},
        {"call limit", {FakePlatformRelay::ErrorAnswer(7, "x")}, 2},
        {"trade on hold", {FakePlatformRelay::ErrorAnswer(15, "x", "isv.trade-hold")}, 1},
        {"consignment refused", {FakePlatformRelay::ErrorAnswer(15, "x", "CD01")}, 1},
        {"session invalid", {FakePlatformRelay::ErrorAnswer(27, "x")}, 1},
        {"not JSON", {"busy"}, 1},
        {"transfer failure", {"", 500}, 1},
    };
    int total = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_relay.Script(kMethod, {row.first});
        m_client.SendAsync(Record(m_client, 6));
        // The pointer difference is the row's index, so the first row waits for outcome 1 and the
        // fourth for outcome 4.
        m_probe.WaitFor(&row - cases + 1);
        total += row.sends;
        // The relay counts across rows, hence the running total: 2 after the first row, 4 after
        // the second, 5 after the third.
        EXPECT_EQ(m_relay.CallCount(kMethod), total);
    }
}

TEST_F(ApiClientTest, TransferFailureIsNeverRetried)
{
    // The success answer would be reached only by a second send, so a retry would change the code
    // as well as the count.
    m_relay.Script(kMethod, {{"", 500}, {FakePlatformRelay::SuccessAnswer(kMethod)}});
    m_client.SendAsync(Record(m_client, 6));
    const Outcome outcome = m_probe.WaitFor();
    EXPECT_EQ(outcome.code, kApiCancelled);
    EXPECT_TRUE(outcome.hasErrorText);
    EXPECT_TRUE(m_scheduler.RecordedWaits().empty());
    EXPECT_EQ(m_relay.CallCount(kMethod), 1);
}

// A stop during the retry wait ends the request with the result of the last answer, here
// kApiCallLimit with its text, not with kApiCancelled.
TEST_F(ApiClientTest, CancelDuringTheWaitEndsTheRequestAtOnce)
{
    // An hour-long real delay guarantees that the callback comes from the cancel and not from the
    // wait running out.
    m_scheduler.SetStandIn(1h);
    ScriptLimits(5);
    ManualResetEvent cancel;
    m_client.SendAsync(Record(m_client, 6, &cancel));
    // The cancel must come after the retry is scheduled; set earlier, it would test the case of
    // the next test instead.
    ASSERT_TRUE(m_scheduler.WaitForSchedule());
    cancel.Set();
    const Outcome outcome = m_probe.WaitFor();
    EXPECT_EQ(outcome.code, kApiCallLimit);
    EXPECT_EQ(outcome.errorText, L"(7)App Call Limited(accesscontrol.limited)");
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
    // Leaves time for an unwanted second transfer to show up in the count.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(m_relay.CallCount(kMethod), 1) << "no further transfer";
    EXPECT_EQ(m_scheduler.RecordedWaits(), Waits{3000ms});
}

// Unlike a synchronous send, which skips the transfer when the event is already set, the
// asynchronous one still makes its first transfer. The event is honoured when the retry is due to
// be scheduled, and the limit answer is reported.
TEST_F(ApiClientTest, AlreadySetCancelStopsTheFirstRetry)
{
    ScriptLimits(5);
    ManualResetEvent cancel;
    cancel.Set();
    m_scheduler.SetStandIn(1h);
    m_client.SendAsync(Record(m_client, 6, &cancel));
    EXPECT_EQ(m_probe.WaitFor().code, kApiCallLimit);
    EXPECT_EQ(m_relay.CallCount(kMethod), 1);
}

// A request waiting for its retry must give its worker back, or a few limited requests could block
// the pool. With one worker, the second request can finish first only if that holds.
TEST_F(ApiClientTest, WaitingRetryHoldsNoPoolWorker)
{
    xnet::HttpClient onePool(1);
    PlatformAnswerClient client(&onePool, &m_scheduler, true);
    client.SetUrl(m_relay.Url());
    m_scheduler.SetStandIn(1h);
    // The single limit answer goes to the first request, so the second gets the default success.
    ScriptLimits(1);
    ManualResetEvent cancel;
    client.SendAsync(Record(client, 6, &cancel));
    ASSERT_TRUE(m_scheduler.WaitForSchedule());

    // The one worker is free while the first request waits for its retry.
    client.SendAsync(Record(client, 0));
    EXPECT_EQ(m_probe.WaitFor(1).code, kApiOk);
    // Ends the hour-long wait, so the first request reports its limit answer as the second
    // outcome.
    cancel.Set();
    EXPECT_EQ(m_probe.WaitFor(2).code, kApiCallLimit);
}

// Sends and receives values that contain SECRET in several places, then requires that the logged
// lines hold stars instead. Masking has to cover the parameters of the request as well as the
// members of the answer.
TEST_F(ApiClientTest, ExchangeLogHoldsNoSecret)
{
    // token_result is a JSON text inside a JSON string, so its tokens appear with escaped quotes
    // and need masking in that form too.
    m_relay.Script(
        "taobao.top.auth.token.create",
        {{R"({"top_auth_token_create_response":{"token_result":"{\"access_token\":\"AT-SECRET\",\"refresh_token\":\"RT-SECRET\"}","token":"TK-SECRET","secret":"SC-SECRET","nick":"店铺"}})"}});
    daxtest::LogCapture log(700);
    CTOPRequestParams params;
    ASSERT_EQ(params.Init(kCredentialTradeShop, L"店铺", L"taobao.top.auth.token.create", m_list),
              1);
    params.SetParam(L"code", L"CODE-SECRET");
    params.SetParam(L"sec_token", L"ST-SECRET");
    params.SetParam(L"random_num", L"RN-SECRET");
    params.SetParam(L"access_token", L"AT0-SECRET");
    params.SetParam(L"refresh_token", L"RT0-SECRET");
    std::wstring text;
    params.SignAndJoin(text, params.Credential().appSecret);
    JsonItemRef json;
    std::wstring errorText;
    ASSERT_EQ(
        m_client.SendSync(1, WideToUtf8A(text), m_client.FormHeader(), nullptr, json, errorText),
        kApiOk);
    // The relay still got the real values and a valid signature, so the masking touches the log
    // alone.
    EXPECT_TRUE(m_relay.Calls().back().signatureValid);

    const auto lines = log.Lines();
    // One exchange writes two lines, the request first and the answer second; the nick is looked
    // for in the second.
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find("relay-secret"), std::string::npos) << line;
        EXPECT_NE(line.find("******"), std::string::npos) << line;
        EXPECT_NE(line.find("INFO"), std::string::npos) << line;
    }
    // Ordinary text such as the nick must stay readable next to the masked values.
    EXPECT_NE(lines[1].find("店铺"), std::string::npos) << "written as UTF-8";
}

// Both lines of an exchange take the priority of its outcome: a failed call writes request and
// answer as ERROR, a successful one as INFO. At level 300 a success leaves no line, at 600 it
// leaves two.
TEST_F(ApiClientTest, ExchangeLogLevels)
{
    const struct {
        const char* note;
        int level;
        RelayAnswer answer;
        size_t lines;
        const char* priority;
    } cases[] = {
        {"failure at error level", 300, {FakePlatformRelay::ErrorAnswer(40, "x")}, 2, "ERROR"},
        {"success not written at error level",
         300,
         {FakePlatformRelay::SuccessAnswer(kMethod)},
         0,
         ""},
        {"success at info level", 600, {FakePlatformRelay::SuccessAnswer(kMethod)}, 2, "INFO"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Created anew in each row, so it holds the lines of this call alone.
        daxtest::LogCapture log(row.level);
        m_relay.Script(kMethod, {row.answer});
        JsonItemRef json;
        std::wstring errorText;
        m_client.SendSync(1, Body(), m_client.FormHeader(), nullptr, json, errorText);
        const auto lines = log.Lines();
        // Asserted before the lines are indexed below, since lines[0] exists only when something
        // was written.
        ASSERT_EQ(lines.size(), row.lines);
        for (const std::string& line : lines)
            EXPECT_NE(line.find(row.priority), std::string::npos) << line;
        if (row.lines == 2)
            EXPECT_NE(lines[0].find("session=******"), std::string::npos) << lines[0];
    }
}
