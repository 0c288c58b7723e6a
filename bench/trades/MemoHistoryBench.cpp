// The memo histories of 500 ticked trades from the loopback relay: through
// the history job (as the list's progress window runs it on its worker)
// against the same GetSellerMemoHistory calls alone. Prints the job's time
// as a share of the calls' time (target <= 1.2).

#include "bench/QuietJobSink.h"
#include "bench/RatioReporter.h"
#include "net/TaobaoClient.h"
#include "net/TradeLevelCalls.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/fakes/TradeCallRelayAnswers.h"
#include "trades/SellerMemoHistoryJob.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kTrades = 500;
const std::wstring kNick = L"店铺";

// Both benchmarks share this fixture, so they use the same relay, client and rows. The context
// keeps the addresses of the client and the credential list, so the object has to stay where it
// was built.
struct Bench {
    Bench()
    {
        // The app key and secret given to the relay are the same as in the credential entry below.
        relay.AddApp("12345", "relay-secret");
        list.AddCredentialEntry(kNick.c_str(), L"12345", L"relay-secret", L"r", L"sess-1", L"99",
                                L"rt", kCredentialTradeShop);
        client.SetUrls({relay.Url("/top/rest"), relay.Url("/dax/rest"), ""});
        // Every trade gets the same two memos, so each call carries the same amount of work.
        relay.Respond("taobao.trade.sellermemos.get", [](const daxfake::RelayCall&) {
            return daxfake::RelayAnswer{daxfake::SellerMemosAnswer(
                {{"1700000000000", "第一次备注"}, {"1700003600000", "改地址"}})};
        });
        context.top = &client;
        context.credentials = &list;
        // The trade numbers run from 4000000000 to 4000000499, all under the one shop.
        for (int i = 0; i < kTrades; ++i)
            rows.push_back({kNick, std::to_wstring(4000000000LL + i)});
        // One pass opens the connection and warms the relay; neither side pays for it.
        for (const SellerMemoHistoryRow& row : rows)
            GetSellerMemoHistory(row.sellerNick, row.tid, context);
    }

    daxfake::FakePlatformRelay relay;
    CCredentialList list;
    CTaobaoClient client;
    PlatformCallContext context;
    std::vector<SellerMemoHistoryRow> rows;
};

// Built on the first call and kept until the program exits.
Bench& TheBench()
{
    static Bench bench;
    return bench;
}

void BM_HistoryJob(benchmark::State& state)
{
    // Fetched before the loop, so the set-up and its 500 warm-up calls are not timed.
    Bench& bench = TheBench();
    daxbench::QuietJobSink sink;
    CStopEvent stop;
    for (auto _ : state) {
        std::vector<std::wstring> texts;
        RunSellerMemoHistoryJob(bench.rows, PlatformSellerMemoHistory(bench.context),
                                {sink, sink, stop, nullptr, bench.context}, texts);
        benchmark::DoNotOptimize(texts);
    }
}

void BM_CallsOnly(benchmark::State& state)
{
    Bench& bench = TheBench();
    for (auto _ : state) {
        // A fresh vector in each iteration, as in the job's benchmark, so both sides pay for
        // growing it.
        std::vector<std::wstring> texts;
        for (const SellerMemoHistoryRow& row : bench.rows)
            texts.push_back(GetSellerMemoHistory(row.sellerNick, row.tid, bench.context));
        benchmark::DoNotOptimize(texts);
    }
}

// Real time is measured because waiting for the relay uses little CPU time. UseRealTime and
// Iterations also shape the names that main looks up.
BENCHMARK(BM_HistoryJob)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CallsOnly)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double job = reporter.Seconds("BM_HistoryJob/iterations:10/real_time");
    const double calls = reporter.Seconds("BM_CallsOnly/iterations:10/real_time");
    // If the job takes 110 ms and the calls 100 ms, this prints 1.100.
    if (job > 0 && calls > 0)
        std::printf("history job/calls alone: %.3f (target <= 1.2)\n", job / calls);
    benchmark::Shutdown();
    return 0;
}
