// Package consignment on an encrypted trade database of 100,000 trades and
// 300,000 sub-orders, against the loopback relay:
//   build/bench/shipping/dax_shipping_bench
// 1. The job over 1,000 packages of 2 trades x 3 sub-orders beside its floor:
//    the same 2,000 platform sends alone plus one durable single-row commit
//    per trade that changes its row (an update that rewrites a row with its
//    own values writes nothing). One commit per trade is what a send that a
//    kill cannot lose needs at least: its record committed before it leaves,
//    the write-back after it sharing the next record's commit. The disk's
//    sync time drifts by multiples under other work, so the two take turns in
//    ten slices of 100 packages (every other slice the floor first); prints
//    job / floor (at most 1.5). The job's lookups of valid sub-orders and its
//    queued QIMEN events are measured alone beside it.
// 2. The write-back of those 2,000 trades, one transaction per trade, beside
//    the same statements each in its own implicit transaction; prints the
//    speed-up (at least 4).

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"
#include "bench/SlicesBesideFloor.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/DatabaseFolders.h"
#include "db/TidOidMap.h"
#include "db/UserTradeDB.h"
#include "net/CredentialList.h"
#include "net/LogisticsCalls.h"
#include "net/QimenCalls.h"
#include "net/TaobaoClient.h"
#include "shipping/PackageConsignmentJob.h"
#include "tests/fakes/FakePlatformRelay.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Measures what package consignment costs beyond the sends and commits it needs, and what grouping
// the write-back into transactions saves. The benchmarks share one Bench, filled on first use, and
// rebuild its trade, sub-order and package ids from a trade index instead of querying for them.
// The two that change consignment state put the packages back to unsent first, outside the timing.
// The job benchmark leaves its two totals in globals, and main turns them into a ratio once the
// run is over.
constexpr int kTrades = 100000;
constexpr int kOrdersPerTrade = 3;
constexpr int kPackages = 1000;
// Trade t belongs to package t / 2 + 1, so trades 0 to 1999 are packed and the other 98,000 carry
// package_id 0.
constexpr int kTradesPerPackage = 2;
constexpr int kSlices = 10;
// 1000 / 10 = 100. The division must leave no remainder, or the last packages would fall outside
// the slices while still being counted as processed.
constexpr int kSlicePackages = kPackages / kSlices;
// Must match the shop name spelled out inside the SQL of Fill.
constexpr const wchar_t* kShop = L"店铺";

// Log still receives the finished text and keeps the optimizer from dropping it, so the cost of
// composing log lines stays in the measured time while nothing is displayed.
struct NullSink : IJobSink {
    void Log(LogSeverity, std::wstring text) override { benchmark::DoNotOptimize(text); }
    void SetStatus(int, std::wstring) override {}
};

// The LL constant keeps the sum in 64 bits, as 3,000,000,000 exceeds a 32-bit int. Tid(7) is
// "3000000007".
std::wstring Tid(int trade)
{
    return std::to_wstring(3000000000LL + trade);
}
// Oid(7, 2) is "300000000702". Tids here have ten digits, so the oids stay unique as long as the
// order number does.
std::wstring Oid(int trade, int order)
{
    return Tid(trade) + L"0" + std::to_wstring(order);
}

// The database, the relay and a client pointed at it, built once.
struct Bench {
    fs::path folder = daxbench::ProcessTempFolder("dax-shipping-bench");
    daxfake::FakePlatformRelay relay;
    CCredentialList credentials;
    CTaobaoClient client;
    CUserTradeDB db;
    // Points into this object: at client and credentials, and through a lambda that captures this.
    // The Bench must therefore stay at one address while calls use the context.
    PlatformCallContext context;

    Bench()
    {
        // Must come before db.Open, which is given a name but no path.
        SetDatabaseRootFolder(folder);
        relay.AddApp("shop-key", "shop-secret");
        relay.Respond("alibaba.ascp.logistics.offline.send", [](const daxfake::RelayCall&) {
            return daxfake::RelayAnswer{
                R"({"alibaba_ascp_logistics_offline_send_response":{"result":{"success":"true"}}})"};
        });
        // The key and secret repeat the pair registered at the relay above; the two must change
        // together.
        credentials.AddCredentialEntry(kShop, L"shop-key", L"shop-secret", L"r", L"session", L"42",
                                       L"refresh", kCredentialTradeShop);
        client.SetUrls({relay.Url("/top/rest"), relay.Url("/dax/rest"), ""});
        db.Open(L"bench", 1);
        context.top = &client;
        context.credentials = &credentials;
        context.tradeDB = [this] { return static_cast<CUserDB*>(&db); };
        Fill();
    }
    ~Bench()
    {
        // Member destructors run after this body, so without the explicit close the database would
        // still hold its files while the folder is being removed.
        db.close();
        fs::remove_all(folder);
    }

    void Fill()
    {
        // One transaction spans the whole fill. Committed one by one, the 401,000 rows would each
        // pay for a sync.
        std::wstring sql = L"begin transaction;";
        for (int trade = 0; trade < kTrades; ++trade) {
            sql += L"insert into trade(tid,seller_nick,status) values('" + Tid(trade) +
                   L"','店铺','WAIT_SELLER_SEND_GOODS');";
            // Sub-orders take the package id from their trade: trades 0 and 1 get 1, trade 1999
            // gets 1000, and from trade 2000 on it is 0.
            for (int order = 0; order < kOrdersPerTrade; ++order)
                sql += L"insert into tradeorder(tid,oid,seller_nick,status,refund_status,"
                       L"package_id,title) values('" +
                       Tid(trade) + L"','" + Oid(trade, order) +
                       L"','店铺','WAIT_SELLER_SEND_GOODS','NO_REFUND'," +
                       std::to_wstring(trade < kPackages * kTradesPerPackage
                                           ? trade / kTradesPerPackage + 1
                                           : 0) +
                       L",'夏季新款纯棉短袖T恤男士宽松');";
        }
        for (int package = 0; package < kPackages; ++package) {
            // Lists the package's sub-orders under their trades, with the same ids as the rows
            // above: package index 0 holds Tid(0) and Tid(1) with three oids each.
            CTidOidMap map;
            for (int t = 0; t < kTradesPerPackage; ++t)
                for (int order = 0; order < kOrdersPerTrade; ++order)
                    map.AddOid(Tid(package * kTradesPerPackage + t),
                               Oid(package * kTradesPerPackage + t, order));
            // The literal counts 2 and 6 are kTradesPerPackage and kTradesPerPackage *
            // kOrdersPerTrade; changing either constant means changing them too. The id is the
            // index plus one, as in the sub-orders' package_id.
            sql += L"insert into packageinfo(id,dbflag,type,batch_id,packagecode,cp_code,"
                   L"waybill_code,buyer_nick,seller_nick,tidcount,tidex,oidcount,is_consign) "
                   L"values(" +
                   std::to_wstring(package + 1) + L",0,0,1,'P" + std::to_wstring(package) +
                   L"','YTO','YT" + std::to_wstring(800000000 + package) + L"','买家','店铺',2,'" +
                   map.ToJson() + L"',6,0);";
        }
        db.ExecDMLWide(sql + L"commit;");
    }

    // Back to unsent, outside the timing.
    void Reset()
    {
        // The package_id filter limits the update to the 6,000 packed sub-orders. Emptying
        // oper_log lets each measured pass start with a log of the same size.
        db.ExecDML("begin transaction;"
                   "update packageinfo set is_consign=0,consign_time='';"
                   "update tradeorder set status='WAIT_SELLER_SEND_GOODS' where package_id>0;"
                   "delete from oper_log;"
                   "commit;");
    }
};

// Benchmarks call this before their timed loop, so the fill is not measured. Main deletes the
// object at the end, and no call may follow that.
Bench& Shared()
{
    static auto* bench = new Bench;
    return *bench;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both stay 0 when the job benchmark is filtered out, and main then prints no ratio for it.
double g_jobSeconds = 0;
double g_floorSeconds = 0;

// Runs the job and its floor over the same 100 packages in each slice and sums their times
// separately. Each lambda adds its own elapsed time, so the order in which a slice runs them does
// not matter to the totals.
void BM_ConsignmentJobBesideItsFloor(benchmark::State& state)
{
    Bench& bench = Shared();
    NullSink sink;
    CStopEvent stop;
    // Lives outside the loops so that the values written to dbmodified keep rising and a later
    // iteration does not write a row's old value again.
    long long commits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Reset();
        state.ResumeTiming();
        double job = 0;
        double floor = 0;
        for (int slice = 0; slice < kSlices && !state.error_occurred(); ++slice) {
            // Zero-based package index. Slice 3 starts at 300, which means package ids 301 to 400
            // and trades 600 to 799.
            const int first = slice * kSlicePackages;
            const auto consign = [&] {
                const auto start = std::chrono::steady_clock::now();
                CPackageConsignmentJob run(sink, stop, nullptr, bench.context);
                // SQL's between includes both ends, hence first + 1 up to first + kSlicePackages.
                if (run.ConsignPackages(L"id between " + std::to_wstring(first + 1) + L" and " +
                                        std::to_wstring(first + kSlicePackages)) != 1)
                    state.SkipWithError("consignment failed");
                job += SecondsSince(start);
            };
            const auto sendAndCommit = [&] {
                const auto start = std::chrono::steady_clock::now();
                // The condition short-circuits: the update runs after a successful send, so each
                // trade costs one send followed by one commit. The update must return 1, which
                // guards against timing a statement that changed no row.
                for (int trade = first * kTradesPerPackage;
                     trade < (first + kSlicePackages) * kTradesPerPackage; ++trade)
                    if (LogisticsOfflineSend(kShop, Tid(trade), nullptr, L"YT1", L"YTO", nullptr,
                                             bench.context) != kLogisticsSent ||
                        bench.db.ExecDMLWide(L"update tradeorder set dbmodified='" +
                                             std::to_wstring(++commits) + L"' where oid='" +
                                             Oid(trade, 0) + L"';") != 1) {
                        state.SkipWithError("a send or commit failed");
                        // Leaves this slice's loop; the error check in the slice loop then ends
                        // the remaining slices.
                        break;
                    }
                floor += SecondsSince(start);
            };
            daxbench::RunSliceBesideFloor(slice, consign, sendAndCommit);
        }
        g_jobSeconds = job;
        g_floorSeconds = floor;
        daxbench::ReportBesideFloor(state, "job_s", job, floor);
    }
    state.SetItemsProcessed(state.iterations() * kPackages * kTradesPerPackage);
}
BENCHMARK(BM_ConsignmentJobBesideItsFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

// The job's other costs per trade, for reading the ratio above.
void BM_CountValidOrders(benchmark::State& state)
{
    Bench& bench = Shared();
    NullSink sink;
    CStopEvent stop;
    // Built once ahead of the loop, so that the lookups are timed without the job's construction.
    CPackageConsignmentJob job(sink, stop, nullptr, bench.context);
    for (auto _ : state)
        for (int trade = 0; trade < kPackages * kTradesPerPackage; ++trade)
            benchmark::DoNotOptimize(job.CountValidOrders(Tid(trade)));
    state.SetItemsProcessed(state.iterations() * kPackages * kTradesPerPackage);
}
BENCHMARK(BM_CountValidOrders)->Unit(benchmark::kMillisecond)->Iterations(1);

// Makes 2,000 calls, one for each packed trade, with no sends or write-backs between them, so the
// time can be set against the job's.
void BM_QueueQimenEvents(benchmark::State& state)
{
    Bench& bench = Shared();
    for (auto _ : state)
        for (int trade = 0; trade < kPackages * kTradesPerPackage; ++trade)
            ProduceQimenEvent(kShop, Tid(trade), L"QIMEN_CP_OUT", bench.context);
    state.SetItemsProcessed(state.iterations() * kPackages * kTradesPerPackage);
}
BENCHMARK(BM_QueueQimenEvents)->Unit(benchmark::kMillisecond)->Iterations(1);

// Rebuilds the package from the trade index without reading the database, which keeps queries out
// of the timed loop. Trades 4 and 5 both give id 3.
CPackageInfo PackageOf(int trade)
{
    CPackageInfo package;
    package.id = trade / kTradesPerPackage + 1;
    package.packagecode = L"P" + std::to_wstring(package.id);
    package.cp_code = L"YTO";
    package.waybill_code = L"YT" + std::to_wstring(800000000 + package.id);
    return package;
}

// Gives the oids in the order in which Fill inserted them.
std::vector<std::wstring> OidsOf(int trade)
{
    std::vector<std::wstring> oids;
    for (int order = 0; order < kOrdersPerTrade; ++order)
        oids.push_back(Oid(trade, order));
    return oids;
}

// arg 0: one transaction per trade; 1: every statement alone.
void BM_WriteBack(benchmark::State& state)
{
    Bench& bench = Shared();
    const bool alone = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Reset();
        state.ResumeTiming();
        // Formatted once per pass, so both variants write the same time throughout and neither
        // pays for formatting it per trade.
        const std::wstring now = FormatNow();
        for (int trade = 0; trade < kPackages * kTradesPerPackage; ++trade) {
            const CPackageInfo package = PackageOf(trade);
            const std::wstring tid = Tid(trade);
            // True for the last trade of a package: with two trades each, trade 0 gives false and
            // trade 1 marks package 1. The package is thus marked once, after the sub-orders of
            // both its trades.
            const bool mark = trade % kTradesPerPackage == kTradesPerPackage - 1;
            if (!alone) {
                // The script carries its own begin and commit, so the trade's sub-orders, log rows
                // and any package mark are committed together.
                bench.db.ExecDMLWide(
                    L"begin transaction;" +
                    BuildTradeConsignedSql(package, tid, OidsOf(trade), now, now, mark) +
                    L"commit;");
                continue;
            }
            // The same statements, one implicit transaction each.
            for (const auto& oid : OidsOf(trade)) {
                // An update and a log row for each of three sub-orders make 6 statements per
                // trade, plus 2 when the package is marked. Over 2,000 trades that is 14,000
                // statements, against 2,000 transactions in the other variant.
                bench.db.ExecDMLWide(BuildOrderShippedSql(package, oid, now));
                bench.db.AddOperLog(tid, oid, L"", OperLogType::Shipped, package.packagecode);
            }
            if (mark) {
                bench.db.ExecDMLWide(BuildPackageConsignedSql(package, now));
                bench.db.AddOperLog(L"", L"", std::to_wstring(package.id), OperLogType::Shipped,
                                    package.packagecode);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kPackages * kTradesPerPackage);
}
// The argument name, its values and the iteration count become part of the benchmark names that
// main looks up, so a change here must be repeated there.
BENCHMARK(BM_WriteBack)
    ->ArgName("statement_by_statement")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    daxbench::RatioReporter reporter;
    daxbench::RunSpecifiedBenchmarks(argc, argv, reporter);
    if (g_jobSeconds > 0 && g_floorSeconds > 0)
        std::printf("job / (sends + single-row commits) = %.2f (at most 1.50)\n",
                    g_jobSeconds / g_floorSeconds);
    daxbench::PrintRatio(reporter, "statement by statement / one transaction per trade",
                         "BM_WriteBack/statement_by_statement:1/iterations:1",
                         "BM_WriteBack/statement_by_statement:0/iterations:1", "at least 4");
    // Runs ~Bench, which closes the database and removes the temporary folder; a static raw
    // pointer would not do this at exit.
    delete &Shared();
    return 0;
}
