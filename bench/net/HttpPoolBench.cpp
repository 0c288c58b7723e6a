// 2,000 GETs of a 1 KB body from a loopback server: through the program's HTTP
// pool with asynchronous completions, and through as many plain threads each
// calling curl_easy_perform with a fresh handle. Prints the throughput ratio.

#include "common/ManualResetEvent.h"
#include "net/HttpClient.h"
#include "tests/fakes/FakeHttpServer.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kGets = 2000;

// PerSecond returns 0 until something has been timed, which main uses to tell that a benchmark did
// not run. 2,000 GETs in 0.5 s give 4,000.
struct Rate {
    double seconds = 0;
    long gets = 0;
    double PerSecond() const { return seconds > 0 ? gets / seconds : 0; }
};
// These totals add up over every call of the benchmark functions, including the library's shorter
// trial runs, whereas the gets/s counters cover a single run.
Rate s_poolRate;
Rate s_threadsRate;

daxfake::FakeHttpServer& Server()
{
    static daxfake::FakeHttpServer server(daxfake::FakeHttpServer::Tls::kNone, 64);
    return server;
}

// libcurl takes any other return value than the full byte count as a write error and aborts the
// transfer.
size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

void BM_HttpThreadPool(benchmark::State& state)
{
    const std::string url = Server().Url("/kb");
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        std::atomic<int> finished{0};
        std::atomic<int> failed{0};
        ManualResetEvent done;
        for (int i = 0; i < kGets; ++i) {
            auto request = std::make_shared<xnet::HttpRequest>();
            request->type = xnet::kHttpGet;
            request->url = url;
            request->completion = [&](const auto&, const auto& response) {
                // Adds at most 1 per GET, whether the request failed or the body had the wrong
                // size.
                failed += !response->success || response->body.size() != 1024;
                // The atomic increment gives each completion its own number, so exactly one sees
                // 2000 and sets the event. Failures are added before it, so the count is complete
                // once the wait is released.
                if (++finished == kGets)
                    done.Set();
            };
            g_HttpThreadPool->Send(request);
        }
        done.Wait(std::chrono::minutes(2));
        s_poolRate.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        s_poolRate.gets += kGets;
        if (failed > 0)
            state.SkipWithError("a GET failed");
    }
    state.counters["gets/s"] =
        benchmark::Counter(double(kGets) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_PlainCurlThreads(benchmark::State& state)
{
    const std::string url = Server().Url("/kb");
    // As many threads as the pool has workers, so neither side gains from a larger number of
    // threads.
    const int threads = static_cast<int>(g_HttpThreadPool->Pool().WorkerCount());
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        std::atomic<int> next{0};
        std::atomic<int> failed{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                // Hands out 0 to 1999 across the threads; each stops at its first number past
                // that, so exactly 2,000 GETs are made whatever the thread count.
                while (next++ < kGets) {
                    // Connections are kept in the handle, so a fresh one per GET means a new
                    // connection each time.
                    CURL* easy = curl_easy_init();
                    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
                    // Keeps libcurl from using signals for timeouts, which is unsafe with several
                    // threads.
                    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
                    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
                    long status = 0;
                    // A transfer that ends in an HTTP error still returns CURLE_OK here, hence the
                    // separate status check.
                    if (curl_easy_perform(easy) != CURLE_OK ||
                        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
                        status != 200)
                        ++failed;
                    curl_easy_cleanup(easy);
                }
            });
        for (auto& worker : workers)
            worker.join();
        s_threadsRate.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        s_threadsRate.gets += kGets;
        if (failed > 0)
            state.SkipWithError("a GET failed");
    }
    state.counters["gets/s"] =
        benchmark::Counter(double(kGets) * state.iterations(), benchmark::Counter::kIsRate);
}

// Wall time is used because the transfers run on other threads, whose work the benchmark thread's
// CPU time would miss.
BENCHMARK(BM_HttpThreadPool)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainCurlThreads)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Skips the division when a filter left the thread benchmark out. 9,000 against 10,000 GETs/s
    // prints 0.900.
    if (s_threadsRate.PerSecond() > 0)
        std::printf("pool/threads throughput ratio: %.3f (%.0f vs %.0f GETs/s, target >= 0.8)\n",
                    s_poolRate.PerSecond() / s_threadsRate.PerSecond(), s_poolRate.PerSecond(),
                    s_threadsRate.PerSecond());
    return 0;
}
