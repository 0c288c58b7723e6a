// Platform calls over HTTPS against a loopback keep-alive server, beside the
// strongest plain libcurl client: one easy handle reused for every call (and
// so one connection and one TLS handshake).
//   - 1,000 sequential calls, each a trade request signed anew (sign_each:1)
//     or signed once (sign_each:0, the transport alone) and posted through
//     the program's HTTP object, plain or stoppable (stoppable:1, a cancel
//     event with each call), against one reused handle posting the same
//     signed body;
//   - 4,000 calls through the program's HTTP pool with 80 of them in flight,
//     against 80 threads each posting with a handle of its own.
// The answers are of a type the server never compresses: it would compress
// text at its slowest level, which would measure the server.
// speed_ratio is the baseline's time over ours: 0.8 means ours takes 25 % longer.

#include "bench/AlternatedRounds.h"
#include "bench/net/BenchCredentials.h"
#include "common/ManualResetEvent.h"
#include "common/TextConversion.h"
#include "net/Http.h"
#include "net/HttpClient.h"
#include "tests/fakes/FakeHttpServer.h"
#include "tests/fakes/TestCertificates.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kSequentialCalls = 1000;
constexpr int kPoolCalls = 4000;
constexpr int kInFlight = 80;
constexpr int kRounds = 5;

// Enough workers for every connection kept alive by both sides at once.
daxfake::FakeHttpServer& Server()
{
    static daxfake::FakeHttpServer server(daxfake::FakeHttpServer::Tls::kTestCa, 160);
    return server;
}

const std::string& CaFile()
{
    return daxfake::GetTestCertificates().caFile;
}

size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// A plain client: one handle, every check on, the program's request (it asks
// for a compressed answer), as many posts as asked.
class PlainPoster {
public:
    PlainPoster(const std::string& url, const std::string& body) : m_easy(curl_easy_init())
    {
        curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_easy, CURLOPT_CAINFO, CaFile().c_str());
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, Discard);
        curl_easy_setopt(m_easy, CURLOPT_ACCEPT_ENCODING, "");
    }
    ~PlainPoster() { curl_easy_cleanup(m_easy); }
    PlainPoster(const PlainPoster&) = delete;
    PlainPoster& operator=(const PlainPoster&) = delete;

    bool Post()
    {
        long status = 0;
        return curl_easy_perform(m_easy) == CURLE_OK &&
               curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
               status == 200;
    }

private:
    CURL* m_easy;
};

// signEach: every call signs its request anew, as the clients do; else the
// body signed once is posted, which leaves the transport alone to compare.
// A cancel event makes each call a stoppable one, as a job's calls are.
bool CallsThroughTheProgram(CHttp& http, const std::string& url, const std::string& signedBody,
                            bool signEach, const ManualResetEvent* cancel = nullptr)
{
    for (int i = 0; i < kSequentialCalls; ++i) {
        std::string reply;
        std::string errorText;
        const std::string body = signEach ? CStringWToA(daxbench::TradeRequest()) : signedBody;
        const uint32_t result =
            cancel ? http.PostUrlRequestAndRecvResponse(
                         url, "", body, reply, errorText, [] { return std::string(); }, cancel)
                   : http.PostUrlRequestAndRecvResponse(url, "", body, reply);
        if (result != 0)
            return false;
    }
    return true;
}

void BM_SequentialSignedCallsOverHttps(benchmark::State& state)
{
    const std::string url = Server().Url("/octets");
    const std::string body = CStringWToA(daxbench::TradeRequest());
    g_HttpThreadPool->SetCaFile(CaFile());
    CHttp* http = new ComObject<CHttp>;
    PlainPoster plain(url, body);
    // stoppable:1: each call carries a cancel event that is never set.
    ManualResetEvent neverSet;
    const ManualResetEvent* cancel = state.range(1) == 1 ? &neverSet : nullptr;
    for (auto _ : state) {
        daxbench::AlternatedRounds rounds;
        const bool ok = rounds.Run(
            kRounds,
            [&] { return CallsThroughTheProgram(*http, url, body, state.range(0) == 1, cancel); },
            [&] {
                for (int i = 0; i < kSequentialCalls; ++i)
                    if (!plain.Post())
                        return false;
                return true;
            });
        if (!ok)
            state.SkipWithError("a call failed");
        else
            rounds.Report(state, "speed_ratio", daxbench::AlternatedRounds::Ratio::kSpeed);
    }
    http->Release();
}
BENCHMARK(BM_SequentialSignedCallsOverHttps)
    ->ArgNames({"sign_each", "stoppable"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Keeps kInFlight posts queued on the program's pool until kPoolCalls are done.
bool PoolCallsInFlight(const std::string& url, const std::string& body)
{
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<int> failed{0};
    ManualResetEvent done;
    std::function<void()> sendOne = [&] {
        auto request = std::make_shared<xnet::HttpRequest>();
        request->type = xnet::kHttpPost;
        request->url = url;
        request->body.assign(body.begin(), body.end());
        request->completion = [&](const auto&, const auto& response) {
            failed += !response->success;
            if (started++ < kPoolCalls)
                sendOne();
            if (++finished == kPoolCalls)
                done.Set();
        };
        g_HttpThreadPool->Send(request);
    };
    started = kInFlight;
    for (int i = 0; i < kInFlight; ++i)
        sendOne();
    return done.Wait(std::chrono::minutes(2)) && failed == 0;
}

bool PlainThreads(std::vector<std::unique_ptr<PlainPoster>>& posters)
{
    std::atomic<int> next{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (auto& poster : posters)
        threads.emplace_back([&] {
            while (next++ < kPoolCalls)
                failed += !poster->Post();
        });
    for (auto& thread : threads)
        thread.join();
    return failed == 0;
}

void BM_PoolCallsInFlightOverHttps(benchmark::State& state)
{
    const std::string url = Server().Url("/octets");
    const std::string body = CStringWToA(daxbench::TradeRequest());
    g_HttpThreadPool->SetCaFile(CaFile());
    // Like the pool's handles, the plain ones keep their connections from
    // round to round.
    std::vector<std::unique_ptr<PlainPoster>> posters;
    for (int t = 0; t < kInFlight; ++t)
        posters.push_back(std::make_unique<PlainPoster>(url, body));
    for (auto _ : state) {
        daxbench::AlternatedRounds rounds;
        if (!rounds.Run(
                kRounds, [&] { return PoolCallsInFlight(url, body); },
                [&] { return PlainThreads(posters); }))
            state.SkipWithError("a call failed");
        else
            rounds.Report(state, "speed_ratio", daxbench::AlternatedRounds::Ratio::kSpeed);
    }
}
BENCHMARK(BM_PoolCallsInFlightOverHttps)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
