// 5,000 trades of 3 sub-orders each, listed in pages of 80 and fetched in
// full from the loopback relay: through the download engine into a fresh
// encrypted trade database, and with the platform client alone issuing the
// same list and full-details calls (at most 80 in flight, answers dropped),
// also with the two QIMEN events the engine sends for each new trade waiting
// to be sent. The events are sends nobody waits for: every run's events are
// answered, untimed, before the next run starts.
// Prints the engine's share of the client's throughput, and measures the two
// side by side in alternated rounds (min/median/max of the rounds' ratios),
// and raw SQLite's time to store the same rows against the client's, with
// every index of the schema and with the tables' unique keys only. The same trades
// taken from the vendor's trade relay in pages of 80 (each element's full
// details parsed, each page written in one transaction), against the vendor
// client alone asking for the same pages.

#include "bench/AlternatedRounds.h"
#include "bench/BenchFolder.h"
#include "bench/QuietJobSink.h"
#include "bench/RatioReporter.h"
#include "bench/TradeRowInserts.h"
#include "common/JobProgress.h"
#include "common/JobSink.h"
#include "common/ManualResetEvent.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "net/DaxHttpClient.h"
#include "net/DaxRequests.h"
#include "net/QimenCalls.h"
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
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kTrades = 5000;
const std::wstring kNick = L"店铺";
const std::wstring kStart = L"2024-03-07 00:00:00";
const std::string kEventMethod = "taobao.qimen.event.produce";
// What the engine announces for each trade of the bench: all are new and wait
// to be sent.
constexpr int kEventsPerTrade = 2;

// DAX_BENCH_PEER_DELAY_MS: the relay takes that long to answer each list
// page and each trade's details, as a distant platform does.
int PeerDelayMs()
{
    const char* text = std::getenv("DAX_BENCH_PEER_DELAY_MS");
    return text != nullptr ? std::atoi(text) : 0;
}

struct Bench {
    Bench() : world(relay, "店铺")
    {
        world.SetListDelay(PeerDelayMs());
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
            trade.detailDelayMs = PeerDelayMs();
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
    /// The events sent so far by the runs, each run's counted once it returned.
    int eventsSent = 0;
};

// Made by the first bench that needs it and never destroyed: the relay's
// threads must outlive every client call at exit. main removes its folder.
Bench* g_shared = nullptr;

Bench& Shared()
{
    if (g_shared == nullptr)
        g_shared = new Bench;
    return *g_shared;
}

// Counts a run's events, then waits until the relay has answered them all.
void SettleEvents(Bench& bench, int events)
{
    bench.eventsSent += events;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
         bench.relay.CallCount(kEventMethod) < bench.eventsSent &&
         std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
        SettleEvents(bench, kEventsPerTrade * kTrades);
        db.close();
        state.ResumeTiming();
    }
    state.counters["trades/s"] =
        benchmark::Counter(double(kTrades) * state.iterations(), benchmark::Counter::kIsRate);
}

// The platform client alone: the same list and full-details calls, at most
// 80 in flight, answers dropped, and with withEvents the engine's two events
// for each trade fetched. False when a detail failed.
bool ClientCallsOnce(Bench& bench, bool withEvents = false)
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
                [&open, &fetched, &bench, withEvents, tid = row->tid](ApiResult code, cJSON*, void*,
                                                                      const wchar_t*) {
                    fetched += code == kApiOk;
                    if (withEvents && code == kApiOk) {
                        ProduceQimenEvent(kNick, tid, L"QIMEN_ERP_TRANSFER", bench.context);
                        ProduceQimenEvent(kNick, tid, L"QIMEN_ERP_CHECK", bench.context);
                    }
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

// A trade database of its own in a fresh folder of the bench's (every call
// a new one, whatever the name: a database a run filled is never reused).
std::unique_ptr<CUserTradeDB> FreshTradeDB(const std::string& name)
{
    static int made = 0;
    const auto folder = Shared().root / (name + "-" + std::to_string(made++));
    std::filesystem::create_directories(folder);
    SetDatabaseRootFolder(folder);
    auto db = std::make_unique<CUserTradeDB>();
    db->Open(L"tbtrade", 1);
    return db;
}

// The engine's download into `db`, with every sub-order stored.
bool EngineDownloadInto(CUserTradeDB& db)
{
    PlatformCallContext context = Shared().context;
    context.tradeDB = [&db] { return static_cast<CUserDB*>(&db); };
    return EngineDownloadOnce(context) &&
           db.execScalar("select count(*) from tradeorder;") == 3 * kTrades;
}

// The client alone; with events (range 1) also the engine's events.
void BM_ClientCallsOnly(benchmark::State& state)
{
    Bench& bench = Shared();
    const bool withEvents = state.range(0) != 0;
    for (auto _ : state) {
        if (!ClientCallsOnce(bench, withEvents))
            state.SkipWithError("a detail failed");
        state.PauseTiming();
        SettleEvents(bench, withEvents ? kEventsPerTrade * kTrades : 0);
        state.ResumeTiming();
    }
    state.counters["trades/s"] =
        benchmark::Counter(double(kTrades) * state.iterations(), benchmark::Counter::kIsRate);
}

constexpr int kBesideRounds = 5;

// The engine beside a baseline in alternated rounds, each of the engine's
// into a fresh database opened beforehand. baseline(events) runs one round
// and sets the events it sent. engine_speed is the baseline's time over the
// engine's.
template <class Baseline>
void EngineBeside(benchmark::State& state, const std::string& name, Baseline baseline)
{
    Bench& bench = Shared();
    for (auto _ : state) {
        std::vector<std::unique_ptr<CUserTradeDB>> dbs;
        for (int round = 0; round < kBesideRounds; ++round)
            dbs.push_back(FreshTradeDB(name + std::to_string(round)));
        int round = 0;
        daxbench::AlternatedRounds rounds;
        int events = 0;
        const bool ok = rounds.Run(
            kBesideRounds,
            [&] {
                events = kEventsPerTrade * kTrades;
                return EngineDownloadInto(*dbs[round++]);
            },
            [&] { return baseline(events); }, [&] { SettleEvents(bench, events); });
        if (!ok)
            state.SkipWithError("the engine or its baseline failed");
        rounds.Report(state, "engine_speed", daxbench::AlternatedRounds::Ratio::kSpeed);
        for (auto& db : dbs)
            db->close();
    }
}

// The engine beside the client alone. Range 1: the client also sends the
// engine's events.
void BM_EngineBesideClient(benchmark::State& state)
{
    const bool withEvents = state.range(0) != 0;
    EngineBeside(state, "beside", [withEvents](int& events) {
        events = withEvents ? kEventsPerTrade * kTrades : 0;
        return ClientCallsOnce(Shared(), withEvents);
    });
}

// Raw SQLite storing as many trades and sub-orders as the download stores,
// at its fastest: records made beforehand, bound column by column into
// prepared inserts, kTradesPerTransaction trades per transaction. False
// when a row was refused.
struct TypicalRows {
    TypicalRows()
    {
        for (int i = 0; i < kTrades; ++i) {
            trades.push_back(daxbench::TypicalTrade(4000000000LL + i));
            for (int o = 0; o < 3; ++o)
                orders.push_back(
                    daxbench::TypicalOrder(4000000000LL + i, 5000000000LL + 3 * i + o));
        }
    }
    std::vector<TradeRecord> trades;
    std::vector<CTBOrderItem> orders;
};

bool RawStoreOnce(CUserTradeDB& db, const TypicalRows& rows)
{
    const std::vector<TradeRecord>& trades = rows.trades;
    const std::vector<CTBOrderItem>& orders = rows.orders;
    daxbench::PreparedInsert tradeInsert(db.handle(), daxbench::kTradeInsert.c_str());
    daxbench::PreparedInsert orderInsert(db.handle(), daxbench::kOrderInsert.c_str());
    const std::wstring stamp = L"2024-03-07 23:00:00";
    constexpr size_t kBatch = CTradePageWriter::kTradesPerTransaction;
    bool ok = true;
    for (size_t first = 0; first < trades.size(); first += kBatch) {
        ok &= db.ExecDML("begin transaction;") >= 0;
        for (size_t t = first; t < std::min(first + kBatch, trades.size()); ++t) {
            ok &= daxbench::BindTrade(tradeInsert, trades[t], stamp, 3);
            for (size_t o = 3 * t; o < 3 * t + 3; ++o)
                ok &= daxbench::BindOrder(orderInsert, orders[o], stamp, 3);
        }
        ok &= db.ExecDML("commit;") >= 0;
    }
    return ok;
}

// The engine beside the best a download could do: the bare client's calls
// and raw SQLite storing the same number of rows, run at the same time on
// two threads (each round's fresh databases opened beforehand).
// engine_speed is that pair's time over the engine's.
void BM_EngineBesideClientAndRawStore(benchmark::State& state)
{
    const TypicalRows rows;
    std::vector<std::unique_ptr<CUserTradeDB>> stores;
    for (int round = 0; round < kBesideRounds; ++round)
        stores.push_back(FreshTradeDB("pair" + std::to_string(round)));
    int storeRound = 0;
    EngineBeside(state, "pair-engine", [&](int& events) {
        events = 0;
        bool stored = false;
        std::thread store([&, db = stores[storeRound++ % kBesideRounds].get()] {
            stored = RawStoreOnce(*db, rows);
        });
        const bool called = ClientCallsOnce(Shared());
        store.join();
        return called && stored;
    });
    for (auto& db : stores)
        db->close();
}

// Drops the indexes of the trade and sub-order tables that the schema adds
// beyond the tables' own unique keys: what their upkeep costs a store.
void DropSecondaryIndexes(CUserTradeDB& db)
{
    CppSQLite3Table indexes =
        db.GetTable("select name from sqlite_master where type='index' and sql is not null and "
                    "tbl_name in ('trade','tradeorder');");
    for (int row = 0; row < indexes.numRows(); ++row) {
        indexes.setRow(row);
        db.ExecDML(std::string("drop index ") + indexes.getStringField(0) + ";");
    }
}

// Range 1: into tables that keep only their own unique keys.
void BM_RawStoreOnly(benchmark::State& state)
{
    const TypicalRows rows;
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = FreshTradeDB("raw" + std::to_string(run++));
        if (state.range(0) != 0)
            DropSecondaryIndexes(*db);
        state.ResumeTiming();
        if (!RawStoreOnce(*db, rows))
            state.SkipWithError("a raw write failed");
        state.PauseTiming();
        db->close();
        state.ResumeTiming();
    }
    state.counters["trades/s"] =
        benchmark::Counter(double(kTrades) * state.iterations(), benchmark::Counter::kIsRate);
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
BENCHMARK(BM_ClientCallsOnly)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_RelayDownload)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClientPagesOnly)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineBesideClient)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_RawStoreOnly)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_EngineBesideClientAndRawStore)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_shared != nullptr)
        std::filesystem::remove_all(g_shared->root);
    const double engine = reporter.Seconds("BM_EngineDownload/iterations:3/real_time");
    const double client = reporter.Seconds("BM_ClientCallsOnly/0/iterations:3/real_time");
    if (engine > 0 && client > 0)
        std::printf("engine/client throughput ratio: %.3f (%.0f vs %.0f trades/s, target >= 0.8)\n",
                    client / engine, kTrades / engine, kTrades / client);
    const double withEvents = reporter.Seconds("BM_ClientCallsOnly/1/iterations:3/real_time");
    if (engine > 0 && withEvents > 0)
        std::printf("engine/client with the engine's events throughput ratio: %.3f (%.0f vs %.0f "
                    "trades/s)\n",
                    withEvents / engine, kTrades / engine, kTrades / withEvents);
    const double relay = reporter.Seconds("BM_RelayDownload/iterations:3/real_time");
    const double pages = reporter.Seconds("BM_ClientPagesOnly/iterations:3/real_time");
    if (relay > 0 && pages > 0)
        std::printf("relay download/client throughput ratio: %.3f (%.0f vs %.0f trades/s)\n",
                    pages / relay, kTrades / relay, kTrades / pages);
    // A download cannot end before its store: the store's time against the
    // client's bounds the engine's ratio from above.
    const double store = reporter.Seconds("BM_RawStoreOnly/0/iterations:3/real_time");
    const double bareTables = reporter.Seconds("BM_RawStoreOnly/1/iterations:3/real_time");
    if (client > 0 && store > 0 && bareTables > 0)
        std::printf("raw store/client time ratio: %.3f with every index, %.3f with the tables' "
                    "unique keys only\n",
                    store / client, bareTables / client);
    return 0;
}
