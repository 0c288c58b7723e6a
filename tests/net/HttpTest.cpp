/*
 * Drives one CHttp object through its COM interface against a fake server and checks return codes,
 * out-parameters and what the server received. Gets and plain posts block and are judged on
 * return; queued posts finish on another thread, so those tests wait for an event or a server hit
 * first. Out-parameters often start with a marker text, which shows whether a failed call wrote to
 * them. The fixture's destructor closes each test by checking the reference count, so a test must
 * leave the count where it found it.
 */
#include "net/Http.h"

#include "common/ManualResetEvent.h"
#include "net/HttpClient.h"
#include "tests/fakes/FakeHttpServer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;
using daxfake::FakeHttpServer;

namespace {

// Loaded into out-parameters before a call, so that "not written" can be told from "written as
// empty".
constexpr const char* kUntouched = "untouched";

// One HTTP object per test, released at the end, against the program's client.
class HttpObjectTest : public ::testing::Test {
protected:
    // A new object starts with one reference, so this last Release must give 0; a reference left
    // over by a test shows up here. The body runs before the members are destroyed, so the server
    // still exists while the object goes away.
    ~HttpObjectTest() override { EXPECT_EQ(m_http->Release(), 0u); }

    // Waits for the fake to have seen the path, so a late completion can be checked.
    void WaitForHit(const std::string& path)
    {
        // Gives up after 500 rounds of 2 ms, about a second, without failing the test. The checks
        // after the call have to notice a request that never came.
        for (int i = 0; i < 500 && m_server.HitsOf(path) == 0; ++i)
            std::this_thread::sleep_for(2ms);
    }

    FakeHttpServer m_server;
    CHttp* m_http = new ComObject<CHttp>;
};

} // namespace

// The reply is written only on success: after a 404 or 500 the caller still holds its old text. An
// empty body counts as success and hands out kHttpEmptyReply.
TEST_F(HttpObjectTest, GetGivesOneAndTheBody)
{
    const struct {
        const char* note;
        const char* path;
        uint32_t result;
        std::string reply;
    } cases[] = {
        {"body", "/ok", kHttpGetOk, "hello"},
        {"empty body still succeeds", "/empty", kHttpGetOk, kHttpEmptyReply},
        {"404 leaves the reply alone", "/missing", kHttpFailed, kUntouched},
        {"500 leaves the reply alone", "/error", kHttpFailed, kUntouched},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Set anew for each row, or "hello" from the first row could remain in the rows that
        // expect no write.
        std::string reply = kUntouched;
        EXPECT_EQ(m_http->GetUrlNoHeaders(m_server.Url(row.path), reply), row.result);
        EXPECT_EQ(reply, row.reply);
    }
}

// Headers travel as one text with CRLF between the lines and none needed after the last. Both must
// arrive as separate headers.
TEST_F(HttpObjectTest, GetSendsTheHeaderText)
{
    std::string reply;
    ASSERT_EQ(m_http->GetUrl(m_server.Url("/echo"), "X-Dax: yes\r\nX-Other: 2", reply), kHttpGetOk);
    EXPECT_EQ(m_server.LastRequest().Header("X-Dax"), "yes");
    EXPECT_EQ(m_server.LastRequest().Header("X-Other"), "2");
}

// A post reports success as 0, whereas a get reports it as kHttpGetOk, so the two results can't be
// tested alike.
TEST_F(HttpObjectTest, PostGivesZeroAndTheReply)
{
    std::string reply;
    ASSERT_EQ(m_http->PostUrlRequestAndRecvResponseNoHeaders(m_server.Url("/echo"), "a=1", reply),
              0u);
    // The echoed answer begins with the method and a line break; only these five characters are
    // compared, which leaves the rest of the echo free to change.
    EXPECT_EQ(reply.substr(0, 5), "POST\n");
    EXPECT_EQ(m_server.LastRequest().body, "a=1");
}

TEST_F(HttpObjectTest, FailedPostLogsTheBodyWithCredentialsMasked)
{
    daxtest::LogCapture log;
    std::string reply = kUntouched;
    EXPECT_EQ(m_http->PostUrlRequestAndRecvResponse(m_server.Url("/error?session=s1"), "",
                                                    "session=secret1&x=1&access_token=secret2",
                                                    reply),
              kHttpFailed);
    EXPECT_EQ(reply, kUntouched);
    EXPECT_TRUE(log.Contains("CHttp::PostUrlRequestAndRecvResponse error! url:"));
    // Only the values of the credential fields are replaced: session=secret1 becomes
    // session=******, while x=1 stays readable.
    EXPECT_TRUE(log.Contains("requestData:session=******&x=1&access_token=****** error:"));
    EXPECT_FALSE(log.Contains("secret"));
    // This value occurs only in the query of the URL, so the check covers the logged URL as well
    // as the body.
    EXPECT_FALSE(log.Contains("s1"));
}

// A failed post hands out its own transfer text; a successful one leaves
// the caller's text alone.
TEST_F(HttpObjectTest, PostHandsOutItsTransferErrorText)
{
    const struct {
        const char* note;
        std::string url;
        uint32_t result;
        std::string text; ///< empty: any libcurl text
    } cases[] = {
        {"success", m_server.Url("/echo"), 0u, kUntouched},
        {"bad status", m_server.Url("/error"), kHttpFailed, "HTTP status 500"},
        {"nothing listening", "http://127.0.0.1:1/x", kHttpFailed, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        std::string reply;
        std::string errorText = kUntouched;
        EXPECT_EQ(m_http->PostUrlRequestAndRecvResponse(row.url, "", "a=1", reply, errorText),
                  row.result);
        // With nothing listening there is no HTTP status, and libcurl's wording may vary. The row
        // therefore asks only for some text that replaced the marker and is not a status message.
        if (row.text.empty()) {
            EXPECT_FALSE(errorText.empty());
            EXPECT_NE(errorText, kUntouched);
            EXPECT_EQ(errorText.find("HTTP status"), std::string::npos) << errorText;
        } else {
            EXPECT_EQ(errorText, row.text);
        }
    }
}

// The stop event is optional: the first call passes one that is never set and waits for its reply,
// the second passes null. A failed wait leaves the reply alone and logs the body with the token
// masked.
TEST_F(HttpObjectTest, WaitingPostReturnsTheReplyOrFailure)
{
    ManualResetEvent stop;
    std::string reply;
    EXPECT_EQ(m_http->PostUrlRequestAndWaitResponse(m_server.Url("/echo"), "", "w=1", &stop, reply),
              0u);
    EXPECT_EQ(m_server.LastRequest().body, "w=1");
    EXPECT_EQ(reply.substr(0, 5), "POST\n");

    daxtest::LogCapture log;
    reply = kUntouched;
    EXPECT_EQ(m_http->PostUrlRequestAndWaitResponse(m_server.Url("/error"), "", "refresh_token=r9",
                                                    nullptr, reply),
              kHttpFailed);
    EXPECT_EQ(reply, kUntouched);
    EXPECT_TRUE(log.Contains(
        "CHttp::onPostUrlRequestAndWaitResponseMessage error! requestData:refresh_token=******"));
}

TEST_F(HttpObjectTest, WaitingPostEndsAtOnceOnStopAndIgnoresTheLateReply)
{
    ManualResetEvent stop;
    // Set before the call, so the wait has a reason to end before any answer arrives.
    stop.Set();
    std::string reply = kUntouched;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(
        m_http->PostUrlRequestAndWaitResponse(m_server.Url("/slow?ms=100"), "", "x", &stop, reply),
        kHttpFailed);
    // The limit is below the 100 ms requested in the URL, so a call that sat out the server's
    // delay would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 90ms);
    WaitForHit("/slow");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(reply, kUntouched);
}

TEST_F(HttpObjectTest, CallbackRunsHereInModeOneElseOnThePool)
{
    const auto caller = std::this_thread::get_id();
    // Plain variables are enough here, because with kRunHere the callback has already run on this
    // thread when the call returns.
    std::thread::id ranOn;
    bool succeeded = false;
    m_http->PostUrlRequestWithCallbackNoHeaders(
        m_server.Url("/echo"), "m=1",
        [&](const auto&, const auto& response) {
            ranOn = std::this_thread::get_id();
            succeeded = response->success;
        },
        CHttp::kRunHere);
    EXPECT_EQ(ranOn, caller);
    EXPECT_TRUE(succeeded);

    ManualResetEvent done;
    // Starts as true so that a callback that never ran can't pass. The callback stores its finding
    // before it sets the event, so the value is complete once Wait returns.
    std::atomic<bool> onCaller{true};
    m_http->PostUrlRequestWithCallback(
        m_server.Url("/echo"), "X-A: 1", "m=0",
        [&](const auto&, const auto& response) {
            onCaller = std::this_thread::get_id() == caller;
            done.Set();
        },
        0);
    ASSERT_TRUE(done.Wait(5s));
    EXPECT_FALSE(onCaller);
}

TEST_F(HttpObjectTest, FireAndForgetPostReachesThePeer)
{
    m_http->PostUrlRequest(m_server.Url("/echo"), "", "queued=1", 0);
    // Mode 0 may return before the request is out, so the recorded body can be read only after a
    // hit. The post with kRunHere needs no wait, and this one would not help there: the path
    // already has a hit, so the loop would end at once.
    WaitForHit("/echo");
    EXPECT_EQ(m_server.LastRequest().body, "queued=1");
    m_http->PostUrlRequest(m_server.Url("/echo"), "", "here=1", CHttp::kRunHere);
    EXPECT_EQ(m_server.LastRequest().body, "here=1");
}

TEST_F(HttpObjectTest, QueryInterfaceKnowsOnlyItsTwoInterfaces)
{
    const InterfaceId other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    const struct {
        const char* note;
        InterfaceId id;
        uint32_t result;
    } cases[] = {
        {"IUnknown", IID_IUnknown, kComOk},
        {"IHttpInterface", IID_IHttpInterface, kComOk},
        {"anything else", other, kComNoInterface},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Any non-null address will do; it makes the null expected for an unknown id proof that
        // the call cleared the pointer.
        void* object = &m_server;
        EXPECT_EQ(m_http->QueryInterface(row.id, &object), row.result);
        if (row.result == kComOk) {
            EXPECT_EQ(object, static_cast<IHttpInterface*>(m_http));
            // A successful query adds a reference, taking the count from 1 to 2, and the caller
            // must give it back. The refused id adds none, so there is nothing to release in the
            // other branch.
            EXPECT_EQ(m_http->Release(), 1u);
        } else {
            EXPECT_EQ(object, nullptr);
        }
    }
    EXPECT_EQ(m_http->AddRef(), 2u);
    EXPECT_EQ(m_http->Release(), 1u);
}
