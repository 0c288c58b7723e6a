/*
 * Runs the HTTP client against local servers, some well behaved and some broken, and checks the
 * response it fills in: success, status, body, header bytes and error text. Most tests call
 * ProcessRequest directly, which finishes the transfer and the completion before it returns; the
 * pool tests use Send and wait on an event instead. Limits, cookie file and CA file are settings
 * of the client and apply to the transfers that follow, so tests change them between requests.
 * Later parts check certificates, redirects between schemes and the reuse of connections.
 */
#include "net/HttpClient.h"

#include "common/ManualResetEvent.h"
#include "tests/fakes/FakeHttpServer.h"
#include "tests/fakes/RawTcpServer.h"
#include "tests/fakes/TestCertificates.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestData.h"

#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>

using namespace std::chrono_literals;
using daxfake::FakeHttpServer;

namespace {

// Builds the string from the byte range, so zero bytes and bytes that are not UTF-8 survive for
// comparison.
std::string Text(const std::vector<char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A client of its own per test, with time-outs short enough for a silent peer.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() { m_client.SetTimeouts(2000ms, 3000ms); }

    std::shared_ptr<xnet::HttpRequest> Request(int type, const std::string& url,
                                               const std::string& body = {})
    {
        auto request = std::make_shared<xnet::HttpRequest>();
        request->type = type;
        request->url = url;
        request->body.assign(body.begin(), body.end());
        // Counts calls so that tests can require exactly one completion per request, failed ones
        // included. Tests for the pool replace it with their own.
        request->completion = [this](const auto&, const auto&) { ++m_completions; };
        return request;
    }

    std::shared_ptr<xnet::HttpResponse> Run(const std::shared_ptr<xnet::HttpRequest>& request)
    {
        auto response = std::make_shared<xnet::HttpResponse>();
        // The transfer runs on the calling thread, so the response can be read as soon as this
        // returns.
        m_client.ProcessRequest(request, response);
        return response;
    }

    xnet::HttpClient m_client{2};
    FakeHttpServer m_server;
    // Atomic because a completion may also run on a worker thread when a request goes through
    // Send.
    std::atomic<int> m_completions{0};
};

} // namespace

TEST(HttpWorkerCount, TwiceTheProcessorsPlusOneButAtLeastFour)
{
    const struct {
        unsigned processors;
        // The expected value is the larger of 4 and 2 * processors + 1: one processor gives 3,
        // raised to 4, and eight give 17. Zero is a real input, since hardware_concurrency may
        // return 0 when the number is unknown.
        int workers;
    } cases[] = {{0, 4}, {1, 4}, {2, 5}, {8, 17}, {15, 31}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.processors);
        EXPECT_EQ(xnet::WorkerCountForProcessors(row.processors), row.workers);
    }
}

TEST(HttpWorkerCount, ProgramPoolIsStartedAtStaticInitialisation)
{
    // Nothing in this test starts the pool, so it has to exist before the test runs.
    ASSERT_NE(g_HttpThreadPool, nullptr);
    EXPECT_EQ(g_HttpThreadPool->Pool().Name(), "HttpThreadPool");
    EXPECT_EQ(static_cast<int>(g_HttpThreadPool->Pool().WorkerCount()),
              xnet::WorkerCountForProcessors(std::thread::hardware_concurrency()));
}

TEST_F(HttpClientTest, GetOutcomes)
{
    // An HTTP error status and a failed transfer are kept apart. With 404 or 500 the status is
    // filled in and the error text stays empty. A connection closed in mid-body leaves the status
    // at -1 and sets the text, yet keeps the bytes that had arrived.
    const struct {
        const char* note;
        const char* path;
        bool success;
        int status;
        std::string body;
        bool errorText;
    } cases[] = {
        {"200 with a body", "/ok", true, 200, "hello", false},
        {"200 without a body", "/empty", true, 200, "", false},
        {"404: no libcurl error", "/missing", false, 404, "", false},
        {"500 keeps its body", "/error", false, 500, "boom", false},
        {"redirect followed", "/redirect", true, 200, "hello", false},
        {"redirect loop ends", "/loop", false, 302, "", true},
        {"bytes that are not UTF-8 kept as they are", "/notutf8", true, 200, "\xFF\xFE\x80", false},
        {"closed mid-body", "/cut", false, -1, "0123456789", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_completions = 0;
        const auto response = Run(Request(xnet::kHttpGet, m_server.Url(row.path)));
        EXPECT_EQ(response->success, row.success);
        EXPECT_EQ(response->status, row.status);
        EXPECT_EQ(Text(response->body), row.body);
        EXPECT_EQ(response->errorText.empty(), !row.errorText) << response->errorText;
        EXPECT_EQ(m_completions, 1);
    }
    EXPECT_NE(
        Text(Run(Request(xnet::kHttpGet, m_server.Url("/ok")))->headerBytes).find("HTTP/1.1 200"),
        std::string::npos);
}

TEST_F(HttpClientTest, BrokenPeersFailWithLibcurlsText)
{
    const struct {
        const char* note;
        const char* answer;
    } cases[] = {
        {"status line that cannot be parsed", "HTTP/1.1 abc\r\n\r\n"},
        {"not HTTP at all", "\x01\x02garbage\r\n\r\n"},
        {"closed before the headers ended", "HTTP/1.1 200 OK\r\nContent-Len"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_completions = 0;
        daxfake::RawTcpServer raw([&](daxfake::RawConnection& connection) {
            // The request is read to its blank line before the answer goes out, so the client
            // fails on the answer and not on an early close.
            connection.ReadUntil("\r\n\r\n", 2000ms);
            connection.Write(row.answer);
        });
        const auto response =
            Run(Request(xnet::kHttpGet, "http://127.0.0.1:" + std::to_string(raw.Port()) + "/"));
        EXPECT_FALSE(response->success);
        EXPECT_FALSE(response->errorText.empty());
        EXPECT_EQ(m_completions, 1);
    }
}

TEST_F(HttpClientTest, RefusedConnectionLeavesStatusUnread)
{
    int closedPort = 0;
    {
        // The server lives only long enough to learn a port number. Once it is destroyed nobody
        // listens there, and the connection is refused.
        FakeHttpServer gone;
        closedPort = gone.Port();
    }
    daxtest::LogCapture log;
    const auto response =
        Run(Request(xnet::kHttpGet, "http://127.0.0.1:" + std::to_string(closedPort) + "/ok"));
    EXPECT_FALSE(response->success);
    EXPECT_EQ(response->status, -1);
    ASSERT_FALSE(response->errorText.empty());
    EXPECT_TRUE(log.Contains(response->errorText));
}

TEST_F(HttpClientTest, SilentPeerEndsAtTheTransferTimeout)
{
    // The peer accepts the connection, so only the 150 ms transfer limit can end this request; the
    // connect limit plays no part.
    m_client.SetTimeouts(1000ms, 150ms);
    const auto started = std::chrono::steady_clock::now();
    const auto response = Run(Request(xnet::kHttpGet, m_server.Url("/silent")));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_FALSE(response->success);
    EXPECT_EQ(response->status, -1);
    EXPECT_NE(response->errorText.find("timed out"), std::string::npos) << response->errorText;

    // The same client then succeeds with a reply delayed by 50 ms, which shows that the new limits
    // apply to the next transfer and the earlier time-out left nothing behind.
    m_client.SetTimeouts(1000ms, 2000ms);
    EXPECT_TRUE(Run(Request(xnet::kHttpGet, m_server.Url("/slow?ms=50")))->success);
}

// A transfer given a cancel event: a stop ends it within a short poll even
// while the peer took the request and never answers; unstopped it behaves
// as any other, its time-out included.
TEST_F(HttpClientTest, ACancelEventStopsTheTransferPromptly)
{
    // With 30 s allowed for the transfer, an end within half a second of the stop can come only
    // from the cancel event.
    m_client.SetTimeouts(2000ms, 30s);
    daxtest::LogCapture log;
    ManualResetEvent held;
    daxfake::RawTcpServer silentPeer([&](daxfake::RawConnection& connection) {
        connection.ReadUntil("\r\n\r\n", 10s);
        // Signals that the complete request header has arrived, so the stop hits a transfer that
        // is waiting for its answer.
        held.Set();
        connection.ReadAll(30s); // never answers; ends when the client goes
    });
    ManualResetEvent cancel;
    auto silent =
        Request(xnet::kHttpGet, "http://127.0.0.1:" + std::to_string(silentPeer.Port()) + "/");
    silent->cancel = &cancel;
    std::atomic<std::chrono::steady_clock::time_point> set{};
    std::thread stopper([&] {
        held.Wait(10s);
        // The time is stored before the event is set, so the measured span covers the client's
        // whole reaction. Taken afterwards, it could be later than the end of the transfer.
        set = std::chrono::steady_clock::now();
        cancel.Set();
    });
    const auto stopped = Run(silent);
    const auto ended = std::chrono::steady_clock::now();
    stopper.join();
    EXPECT_TRUE(held.IsSet());
    EXPECT_LT(ended - set.load(), 500ms);
    EXPECT_FALSE(stopped->success);
    EXPECT_TRUE(stopped->cancelled);
    EXPECT_EQ(stopped->errorText, "transfer stopped");
    EXPECT_FALSE(log.Contains("transfer stopped")) << "a stop asked for is no error";
    EXPECT_EQ(m_completions, 1);

    // Already set: nothing is sent at all.
    auto late = Request(xnet::kHttpPost, m_server.Url("/echo"), "a=1");
    late->cancel = &cancel;
    EXPECT_TRUE(Run(late)->cancelled);
    EXPECT_EQ(m_server.HitsOf("/echo"), 0);

    // The event stays set until it is reset, and every request that points to it would be
    // cancelled at once. From here on it is present but unset.
    cancel.Reset();
    auto echo = Request(xnet::kHttpPost, m_server.Url("/echo"), "a=1&b=2");
    echo->cancel = &cancel;
    const auto answered = Run(echo);
    EXPECT_TRUE(answered->success);
    EXPECT_FALSE(answered->cancelled);
    EXPECT_EQ(m_server.LastRequest().body, "a=1&b=2");
    EXPECT_FALSE(answered->body.empty());

    m_client.SetTimeouts(1000ms, 150ms);
    auto timedOut = Request(xnet::kHttpGet, m_server.Url("/silent"));
    timedOut->cancel = &cancel;
    const auto expired = Run(timedOut);
    EXPECT_FALSE(expired->cancelled);
    EXPECT_NE(expired->errorText.find("timed out"), std::string::npos) << expired->errorText;
}

TEST_F(HttpClientTest, BodyIsCappedBySetting)
{
    // Only the cap may end these transfers: a busy machine must not end them
    // first by the fixture's short time-outs.
    m_client.SetTimeouts(30s, 60s);
    // The cap is inclusive: 100000 bytes pass and 100001 fail. The chunked reply announces no
    // total length, so the client has to count what it receives, and even a refused body never
    // holds more than the cap.
    m_client.SetMaxBodyBytes(100000);
    const struct {
        const char* note;
        const char* path;
        bool success;
    } cases[] = {
        {"exactly the cap", "/bytes?n=100000", true},
        {"one byte over", "/bytes?n=100001", false},
        {"endless chunked body", "/endless", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        const auto response = Run(Request(xnet::kHttpGet, m_server.Url(row.path)));
        EXPECT_EQ(response->success, row.success);
        EXPECT_LE(response->body.size(), 100000u);
        if (!row.success) {
            EXPECT_EQ(response->errorText, "response larger than 100000 bytes");
        }
    }
    EXPECT_EQ(xnet::HttpClient::kDefaultMaxBodyBytes, 64u * 1024 * 1024);
}

TEST_F(HttpClientTest, PostSendsBodyAndHeadersAndDoesNotFollowRedirects)
{
    auto request = Request(xnet::kHttpPost, m_server.Url("/echo"), "a=1&b=2");
    // One entry may hold several header lines separated by CRLF; the client has to split them, as
    // the separate checks of X-One and X-Two show.
    request->headers = {"X-One: 1\r\nX-Two: 2\r\nContent-Type: application/x-www-form-urlencoded"};
    const auto response = Run(request);
    ASSERT_TRUE(response->success);
    const auto recorded = m_server.LastRequest();
    EXPECT_EQ(recorded.method, "POST");
    EXPECT_EQ(recorded.body, "a=1&b=2");
    EXPECT_EQ(recorded.Header("X-One"), "1");
    EXPECT_EQ(recorded.Header("X-Two"), "2");

    // A GET to the same path is followed to /ok, but a POST stops at the 302 and reports it as its
    // result.
    const auto redirected = Run(Request(xnet::kHttpPost, m_server.Url("/redirect"), "x"));
    EXPECT_FALSE(redirected->success);
    EXPECT_EQ(redirected->status, 302);
    EXPECT_EQ(m_server.HitsOf("/ok"), 0);
}

// The program's header texts name the form type; libcurl must not add its own.
TEST_F(HttpClientTest, OneContentTypeWithABodyAndNoneWithout)
{
    const std::string form =
        "Accept: */*\r\nContent-Type: application/x-www-form-urlencoded\r\nUser-Agent: Mozilla/5.0";
    // The same header text goes with each request. Its Content-Type line is sent with a POST, even
    // an empty one, and left out for a GET, while the other lines are always sent.
    const struct {
        const char* note;
        int type;
        const char* body;
        size_t contentTypes;
    } cases[] = {
        {"form POST", xnet::kHttpPost, "a=1", 1},
        {"empty POST", xnet::kHttpPost, "", 1},
        {"GET", xnet::kHttpGet, "", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        auto request = Request(row.type, m_server.Url("/echo"), row.body);
        request->headers = {form};
        ASSERT_TRUE(Run(request)->success);
        const auto recorded = m_server.LastRequest();
        EXPECT_EQ(recorded.headers.count("Content-Type"), row.contentTypes);
        EXPECT_EQ(recorded.headers.count("Accept"), 1u);
        EXPECT_EQ(recorded.Header("User-Agent"), "Mozilla/5.0");
    }
    // With false as the second argument the content type is dropped whatever its letter case.
    // Empty lines vanish too, since a blank line would end the header block early.
    EXPECT_EQ(xnet::HeaderLines({"A: 1\r\n\r\nB: 2\r\n", "content-type: x"}, false),
              (std::vector<std::string>{"A: 1", "B: 2"}));
}

TEST_F(HttpClientTest, EmptyPostBodyIsSentWithLengthZero)
{
    const auto response = Run(Request(xnet::kHttpPost, m_server.Url("/echo")));
    ASSERT_TRUE(response->success) << response->errorText;
    const auto recorded = m_server.LastRequest();
    EXPECT_EQ(recorded.method, "POST");
    // The zero length has to be stated, so that the server knows no body follows.
    EXPECT_EQ(recorded.Header("Content-Length"), "0");
    EXPECT_EQ(recorded.body, "");
}

TEST_F(HttpClientTest, PutSendsTheBodyOrTheUploadFile)
{
    ASSERT_TRUE(Run(Request(xnet::kHttpPut, m_server.Url("/echo"), "put body"))->success);
    EXPECT_EQ(m_server.LastRequest().method, "PUT");
    EXPECT_EQ(m_server.LastRequest().body, "put body");

    const auto file = daxtest::MakeTempDir("put") / "upload.bin";
    // The explicit length of 10 keeps the zero byte and the text after it; without it the string
    // would end after "file". The upload is thereby shown to be binary.
    std::ofstream(file, std::ios::binary) << std::string("file\0bytes", 10);
    auto upload = Request(xnet::kHttpPutFile, m_server.Url("/echo"));
    upload->uploadFile = file.string();
    ASSERT_TRUE(Run(upload)->success);
    EXPECT_EQ(m_server.LastRequest().body, std::string("file\0bytes", 10));

    // The file is opened before anything is sent, so a missing one leaves the server's request
    // count as it was.
    const int before = m_server.RequestCount();
    upload->uploadFile = (daxtest::MakeTempDir("put") / "missing.bin").string();
    const auto missing = Run(upload);
    EXPECT_FALSE(missing->success);
    EXPECT_EQ(missing->errorText, "cannot open the upload file");
    EXPECT_EQ(m_server.RequestCount(), before);
}

TEST_F(HttpClientTest, CookiesTravelOnlyThroughTheCookieFile)
{
    const auto folder = daxtest::MakeTempDir("cookies");
    // Makes a request of its own and returns the Cookie header the server saw, or an empty text if
    // there was none.
    const auto cookieOf = [&] {
        EXPECT_TRUE(Run(Request(xnet::kHttpGet, m_server.Url("/echo")))->success);
        return m_server.LastRequest().Header("Cookie");
    };

    ASSERT_TRUE(Run(Request(xnet::kHttpGet, m_server.Url("/setcookie")))->success);
    EXPECT_EQ(cookieOf(), "") << "cookies are off by default";

    m_client.SetCookieFile((folder / "cookies.txt").string());
    ASSERT_TRUE(Run(Request(xnet::kHttpGet, m_server.Url("/setcookie")))->success);
    EXPECT_EQ(cookieOf(), "visit=v1") << "a later transfer reads the stored cookie";

    // An empty name turns cookies off again, including the one already stored by this client.
    m_client.SetCookieFile("");
    EXPECT_EQ(cookieOf(), "");
    std::filesystem::remove_all(folder);
}

TEST_F(HttpClientTest, AFailedTransferLeavesTheNextOneWhole)
{
    m_client.SetMaxBodyBytes(100000);
    m_client.SetTimeouts(2000ms, 300ms);
    // Each path fails in a different way: cut off, over the cap, endless, silent, or with an error
    // status. The POST that follows on the same client must show no trace of it.
    const char* failures[] = {"/cut", "/bytes?n=100001", "/endless", "/silent", "/error"};
    for (const char* path : failures) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Run(Request(xnet::kHttpGet, m_server.Url(path)))->success);
        const auto next = Run(Request(xnet::kHttpPost, m_server.Url("/echo"), "after=1"));
        EXPECT_TRUE(next->success) << next->errorText;
        EXPECT_EQ(next->status, 200);
        EXPECT_TRUE(next->errorText.empty());
        EXPECT_TRUE(Text(next->body).starts_with("POST\n")) << Text(next->body);
        EXPECT_TRUE(Text(next->body).ends_with("\nafter=1")) << Text(next->body);
        const std::string headers = Text(next->headerBytes);
        EXPECT_EQ(headers.rfind("HTTP/1.1 200", 0), 0u) << headers;
        // The search starts at 1 to skip the status line at the very beginning. A second one would
        // mean that header bytes of the failed transfer were still there.
        EXPECT_EQ(headers.find("HTTP/1.1", 1), std::string::npos) << headers;
    }
}

TEST_F(HttpClientTest, UnsetTypeMakesNoTransferButCompletes)
{
    const auto response = Run(Request(xnet::kHttpNone, m_server.Url("/ok")));
    EXPECT_FALSE(response->success);
    // The status keeps its initial -1 and the error text stays empty, because no transfer was
    // tried; the completion is still called, so a waiting caller is not left hanging.
    EXPECT_EQ(response->status, -1);
    EXPECT_TRUE(response->errorText.empty());
    EXPECT_EQ(m_completions, 1);
    EXPECT_EQ(m_server.RequestCount(), 0);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched)
{
    const auto response = Run(Request(xnet::kHttpGet, "file:///etc/passwd"));
    EXPECT_FALSE(response->success);
    EXPECT_TRUE(response->body.empty());
}

TEST_F(HttpClientTest, ThrowingCompletionIsLoggedAndThePoolGoesOn)
{
    // With a single worker the third request can finish only if that very thread survived both
    // exceptions.
    xnet::HttpClient oneWorker(1);
    daxtest::LogCapture log;
    ManualResetEvent lastDone;
    auto throwsStd = Request(xnet::kHttpGet, m_server.Url("/ok"));
    throwsStd->completion = [](const auto&, const auto&) { throw std::runtime_error("bad reply"); };
    auto throwsOther = Request(xnet::kHttpGet, m_server.Url("/ok"));
    // An int is not derived from std::exception, so it takes the other handler and leaves the log
    // line without a reason.
    throwsOther->completion = [](const auto&, const auto&) { throw 42; };
    auto last = Request(xnet::kHttpGet, m_server.Url("/ok"));
    last->completion = [&](const auto&, const auto& response) {
        if (response->success)
            lastDone.Set();
    };
    oneWorker.Send(throwsStd);
    oneWorker.Send(throwsOther);
    oneWorker.Send(last);
    ASSERT_TRUE(lastDone.Wait(5s));
    EXPECT_TRUE(log.Contains("HttpClient::processResponse exception reason: bad reply"));
    EXPECT_TRUE(log.Contains("HttpClient::processResponse catch..."));
}

TEST_F(HttpClientTest, SendCompletesEveryRequestOnAPoolThread)
{
    constexpr int kRequests = 40;
    ManualResetEvent allDone;
    std::atomic<int> succeeded{0};
    std::atomic<int> finished{0};
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> ranOnCaller{false};
    for (int i = 0; i < kRequests; ++i) {
        auto request = Request(xnet::kHttpGet, m_server.Url("/kb"));
        request->completion = [&](const auto&, const auto& response) {
            ranOnCaller = ranOnCaller || std::this_thread::get_id() == caller;
            succeeded += response->success && response->body.size() == 1024;
            // The increment gives each completion its own number, so exactly one sees 40 and sets
            // the event. It comes after the success count, which is therefore complete when the
            // waiting thread wakes up.
            if (++finished == kRequests)
                allDone.Set();
        };
        m_client.Send(request);
    }
    ASSERT_TRUE(allDone.Wait(10s));
    EXPECT_EQ(succeeded, kRequests);
    EXPECT_FALSE(ranOnCaller);
    EXPECT_GE(m_server.ConnectionCount(), 1);
    EXPECT_LE(m_server.ConnectionCount(), 2) << "each of the two workers keeps its connection";
}

namespace {

// HTTPS peers: our own CA is a setting; verification is never switched off.
class HttpsTest : public HttpClientTest {
protected:
    FakeHttpServer m_tls{FakeHttpServer::Tls::kTestCa};
    FakeHttpServer m_wrongHost{FakeHttpServer::Tls::kWrongHost};
};

} // namespace

TEST_F(HttpsTest, CertificateAndHostNameAreVerified)
{
    const auto& certs = daxfake::GetTestCertificates();
    // The rows share one client and their order matters. The second must fail although the first
    // has just reached the same server, so a connection accepted under the test CA may not serve a
    // request made with other trust settings. The last row shows that a refusal does not stick.
    const struct {
        const char* note;
        const FakeHttpServer* server;
        std::string caFile;
        bool success;
    } cases[] = {
        {"test CA trusted", &m_tls, certs.caFile, true},
        {"system store does not know the test CA", &m_tls, "", false},
        {"certificate for another host", &m_wrongHost, certs.caFile, false},
        {"test CA trusted again", &m_tls, certs.caFile, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_client.SetCaFile(row.caFile);
        const auto response = Run(Request(xnet::kHttpGet, row.server->Url("/ok")));
        EXPECT_EQ(response->success, row.success) << response->errorText;
        EXPECT_EQ(response->errorText.empty(), row.success);
    }
}

TEST_F(HttpsTest, RedirectsStayOnHttpAndNeverLeaveHttps)
{
    m_client.SetCaFile(daxfake::GetTestCertificates().caFile);
    const struct {
        const char* note;
        std::string url;
        bool success;
    } cases[] = {
        {"https to https", m_tls.Url("/redirect"), true},
        {"http to https", m_server.Url("/redirect-to?to=" + m_tls.Url("/ok")), true},
        {"https to http refused", m_tls.Url("/redirect-to?to=" + m_server.Url("/ok")), false},
        {"http to another scheme refused", m_server.Url("/redirect-to?to=file:///etc/passwd"),
         false},
        {"http to ftp refused", m_server.Url("/redirect-to?to=ftp://127.0.0.1/x"), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // The count is taken per row because the server lives through all of them; a refused
        // redirect must not add a hit to the target.
        const int plainHits = m_server.HitsOf("/ok");
        const auto response = Run(Request(xnet::kHttpGet, row.url));
        EXPECT_EQ(response->success, row.success) << response->errorText;
        if (!row.success) {
            // The refusal leaves the redirect's own status in place, and the error text tells it
            // apart from an ordinary 302.
            EXPECT_EQ(response->status, 302);
            EXPECT_EQ(response->errorText.rfind("redirect refused: ", 0), 0u)
                << response->errorText;
            EXPECT_EQ(m_server.HitsOf("/ok"), plainHits);
        }
    }
}

TEST_F(HttpsTest, SequentialCallsReuseOneConnection)
{
    m_client.SetCaFile(daxfake::GetTestCertificates().caFile);
    const struct {
        int type;
        const char* path;
        bool success;
    } calls[] = {
        {xnet::kHttpGet, "/ok", true},       {xnet::kHttpPost, "/echo", true},
        {xnet::kHttpGet, "/missing", false}, {xnet::kHttpPost, "/error", false},
        {xnet::kHttpPut, "/echo", true},     {xnet::kHttpGet, "/redirect", true},
    };
    // A stoppable transfer (one given a cancel event) keeps its connection as well.
    ManualResetEvent neverSet;
    // These two servers are new because the checks below compare whole totals, and m_server and
    // m_tls have already been used by the first two rounds.
    FakeHttpServer plain;
    FakeHttpServer tls{FakeHttpServer::Tls::kTestCa};
    const struct {
        const FakeHttpServer* server;
        const ManualResetEvent* cancel;
    } peers[] = {{&m_server, nullptr}, {&m_tls, nullptr}, {&plain, &neverSet}, {&tls, &neverSet}};
    for (const auto& peer : peers) {
        SCOPED_TRACE(peer.server->Url("/") + (peer.cancel ? " stoppable" : ""));
        for (const auto& call : calls) {
            SCOPED_TRACE(call.path);
            auto request = Request(call.type, peer.server->Url(call.path), "a=1");
            request->cancel = peer.cancel;
            const auto response = Run(request);
            EXPECT_EQ(response->success, call.success) << response->errorText;
        }
        // Six calls, of which the GET to /redirect takes two requests, make seven. The 404 and the
        // 500 are among them, so an error status must not cost the connection either.
        EXPECT_EQ(peer.server->RequestCount(), 7) << "the redirect is two requests";
        EXPECT_EQ(peer.server->ConnectionCount(), 1);
    }
}

TEST_F(HttpClientTest, AKeptConnectionIsNotInheritedByStartedPrograms)
{
    ASSERT_TRUE(Run(Request(xnet::kHttpGet, m_server.Url("/ok")))->success);
    int kept = 0;
    // Lists the open descriptors of this process through /proc. Those without a peer fail
    // getpeername, and comparing the peer's port with the server's picks the client's end; a
    // socket on the server's side has the client's port as its peer.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
            peer.sin_family != AF_INET || ntohs(peer.sin_port) != m_server.Port())
            continue;
        ++kept;
        // Without this flag a program started by the process would inherit the socket and could
        // hold the connection open after the client has closed it.
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "socket " << fd;
    }
    EXPECT_EQ(kept, 1) << "the client keeps its connection to the server";
}
