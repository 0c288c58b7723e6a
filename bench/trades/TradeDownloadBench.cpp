// 5,000 trades of 3 sub-orders each, listed in pages of 80 and fetched in
// full from the loopback relay: through the download engine into a fresh
// encrypted trade database, and with the platform client alone issuing the
// same list and full-details calls (at most 80 in flight, answers dropped).
// Prints the engine's share of the client's throughput, and measures the two
// side by side in alternated rounds (min/median/max of the rounds' ratios). The same trades
// taken from the vendor's trade relay in pages of 80 (each element's full
// details parsed, each page written in one transaction), against the vendor
// client alone asking for the same pages.

#include "bench/AlternatedRounds.h"
#include "bench/BenchFolder.h"
#include "bench/QuietJobSink.h"
#include "bench/RatioReporter.h"
#include "common/JobProgress.h"
#include "common/JobSink.h"
#include "common/ManualResetEvent.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "net/DaxHttpClient.h"
#include "net/DaxRequests.h"
#include "net/RequestParamsEx.h"
#include "net/TaobaoClient.h"
#include "net/TradeFullinfoCalls.h"
#include "net/TradeListCalls.h"
#include "tests/fakes/FakeTradeWorld.h"
#include "trades/OpenCallbackCount.h"
#include "trades/RelayTradeDownloader.h"
#include "trades/TradeDownloader.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kTrades = 5000;
const std::wstring kNick = L"店铺";
const std::wstring kStart = L"2024-03-07 00:00:00";

struct Bench {
    Bench() : world(relay, "店铺")
    {
        relay.AddApp("12345", "relay-secret");
        list.AddCredentialEntry(kNick.c_str(), L"12345", L"relay-secret", L"r", L"sess-1", L"99",
                                L"rt", kCredentialTradeShop);
        client.SetUrls({relay.Url("/top/rest"), relay.Url("/dax/rest"), ""});
        dax.SetServerUrls(relay.Url("/dax/rest"), relay.Url("/dax/rest"));
        for (int i = 0; i < kTrades; ++i) {
            char time[32];
            std::snprintf(time, sizeof time, "2024-03-07 %02d:%02d:%02d", 1 + i / 3600, i / 60 % 60,
                          i % 60);
            daxfake::WorldTrade trade;
            trade.tid = std::to_string(4000000000LL + i);
            trade.created = trade.modified = time;
            trade.orders = 3;
            world.Put(trade);
        }
        root = daxbench::ProcessTempFolder("tradedownload-bench");
        context.top = &client;
        context.dax = &dax;
        context.credentials = &list;
    }
    ~Bench() { std::filesystem::remove_all(root); }

    daxfake::FakePlatformRelay relay;
    daxfake::FakeTradeWorld world;
    CCredentialList list;
    CTaobaoClient client;
    CDaxHttpClient dax;
    PlatformCallContext context;
    std::filesystem::path root;
};

Bench& Shared()
{
    static auto* bench = new Bench;
    return *bench;
}

// Runs download(context) once per iteration into a fresh trade database
// (not timed) and checks that every sub-order was stored.
template <class Download>
void DownloadIntoFreshDatabases(benchmark::State& state, Download download)
{
    Bench& bench = Shared();
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = bench.root / ("run" + std::to_string(run++));
        std::filesystem::create_directories(folder);
        SetDatabaseRootFolder(folder);
        CUserTradeDB db;
        db.Open(L"tbtrade", 1);
        PlatformCallContext context = bench.context;
        context.tradeDB = [&db] { return static_cast<CUserDB*>(&db); };
        state.ResumeTiming();
        if (!download(context))
            state.SkipWithError("the download did not complete");
        state.PauseTiming();
        if (db.execScalar("select count(*) from tradeorder;") != 3 * kTrades)
            state.SkipWithError("sub-orders missing");
        db.close();
        state.ResumeTiming();
    }
    state.counters["trades/s"] =
        benchmark::Counter(double(kTrades) * state.iterations(), benchmark::Counter::kIsRate);
}

// The platform client alone: the same list and full-details calls, at most
// 80 in flight, answers dropped. False when a detail failed.
bool ClientCallsOnce(Bench& bench)
{
    ManualResetEvent stop; // as the engine's callers pass
    TradeListQuery query;
    query.fields = L"tid";
    query.status = L"WAIT_SELLER_SEND_GOODS";
    query.start = kStart;
    query.end = L"2024-03-07 23:00:00";
    query.page_size = 1;
    query.page_no = 1;
    int32_t total = 0;
    TradesSoldGetCount(kNick, query, &stop, total, bench.context);
    query.fields = L"tid,modified,status,created";
    query.page_size = 80;
    query.use_has_next = L"true";
    std::atomic<int> fetched{0};
    for (int32_t page = 1;; ++page) {
        query.page_no = page;
        TradeListRows rows;
        int32_t lastPage = 1;
        if (TradesSoldGetPage(kNick, query, &stop, rows, lastPage, bench.context) != kApiOk)
            break;
        COpenCallbackCount open;
        for (const auto& row : rows) {
            open.WaitBelow(80);
            open.Add();
            TradeFullinfoGetAsync(
                kNick, row->tid,
                [&open, &fetched](ApiResult code, cJSON*, void*, const wchar_t*) {
                    fetched += code == kApiOk;
                    open.Done();
                },
                nullptr, &stop, bench.context);
        }
        open.WaitAll();
        if (lastPage != 0 || rows.empty())
            break;
    }
    return fetched == kTrades;
}

bool EngineDownloadOnce(const PlatformCallContext& context)
{
    daxbench::QuietJobSink sink;
    ManualResetEvent stop;
    CTradeDownloader downloader(sink, sink, stop, context,
                                [] { return ParseDateTimeToTime(L"2024-03-07 23:00:00"); });
    return downloader.DownloadSoldTrades(kNick, kStart) == 1;
}

void BM_ClientCallsOnly(benchmark::State& state)
{
    Bench& bench = Shared();
    for (auto _ : state)
        if (!ClientCallsOnce(bench))
            state.SkipWithError("a detail failed");
    state.counters["trades/s"] =
        benchmark::Counter(double(kTrades) * state.iterations(), benchmark::Counter::kIsRate);
}

// The engine beside the client alone, in alternated rounds (each round's
// fresh database opened beforehand): engine_speed is the client's time over
// the engine's.
void BM_EngineBesideClient(benchmark::State& state)
{
    constexpr int kRounds = 5;
    Bench& bench = Shared();
    for (auto _ : state) {
        std::vector<std::unique_ptr<CUserTradeDB>> dbs;
        for (int round = 0; round < kRounds; ++round) {
            const auto folder = bench.root / ("beside" + std::to_string(round));
            std::filesystem::create_directories(folder);
            SetDatabaseRootFolder(folder);
            dbs.push_back(std::make_unique<CUserTradeDB>());
            dbs.back()->Open(L"tbtrade", 1);
        }
        int round = 0;
        daxbench::AlternatedRounds rounds;
        const bool ok = rounds.Run(
            kRounds,
            [&] {
                PlatformCallContext context = bench.context;
                CUserTradeDB* db = dbs[round++].get();
                context.tradeDB = [db] { return static_cast<CUserDB*>(db); };
                return EngineDownloadOnce(context) &&
                       db->execScalar("select count(*) from tradeorder;") == 3 * kTrades;
            },
            [&] { return ClientCallsOnce(bench); });
        if (!ok)
            state.SkipWithError("a download or a detail failed");
        rounds.Report(state, "engine_speed", daxbench::AlternatedRounds::Ratio::kSpeed);
        for (auto& db : dbs)
            db->close();
    }
}

void BM_EngineDownload(benchmark::State& state)
{
    DownloadIntoFreshDatabases(state, EngineDownloadOnce);
}

void BM_RelayDownload(benchmark::State& state)
{
    DownloadIntoFreshDatabases(state, [](const PlatformCallContext& context) {
        daxbench::QuietJobSink sink;
        CStopEvent stop;
        ManualResetEvent cancel;
        const TradeOperationRun job{sink, sink, stop, &cancel, context};
        return CRelayTradeDownloader(job, CurrentTime).DownloadShop(kNick, kStart) == 1;
    });
}

void BM_ClientPagesOnly(benchmark::State& state)
{
    Bench& bench = Shared();
    ManualResetEvent cancel;
    for (auto _ : state) {
        JsonItemRef count;
        ExecuteDaxRequest(g_DaxErrorText, kDaxKindRelayedTrades, kNick,
                          BuildDaxJdpTbTradesCountGetRequest(kNick, kStart, bench.list), &cancel,
                          count, bench.dax);
        for (int page = 1; page <= (kTrades + 79) / 80; ++page) {
            JsonItemRef answer;
            if (ExecuteDaxRequest(g_DaxErrorText, kDaxKindRelayedTrades, kNick,
                                  BuildDaxJdpTbTradesGetRequest(kNick, kStart, page, bench.list),
                                  &cancel, answer, bench.dax) != kApiOk)
                state.SkipWithError("a page failed");
        }
    }
    state.counters["trades/s"] =
        benchmark::Counter(double(kTrades) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_EngineDownload)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClientCallsOnly)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RelayDownload)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClientPagesOnly)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineBesideClient)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double engine = reporter.Seconds("BM_EngineDownload/iterations:3/real_time");
    const double client = reporter.Seconds("BM_ClientCallsOnly/iterations:3/real_time");
    if (engine > 0 && client > 0)
        std::printf("engine/client throughput ratio: %.3f (%.0f vs %.0f trades/s, target >= 0.8)\n",
                    client / engine, kTrades / engine, kTrades / client);
    const double relay = reporter.Seconds("BM_RelayDownload/iterations:3/real_time");
    const double pages = reporter.Seconds("BM_ClientPagesOnly/iterations:3/real_time");
    if (relay > 0 && pages > 0)
        std::printf("relay download/client throughput ratio: %.3f (%.0f vs %.0f trades/s)\n",
                    pages / relay, kTrades / relay, kTrades / pages);
    return 0;
}
