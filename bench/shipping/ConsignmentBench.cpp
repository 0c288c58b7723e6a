// A file consignment run against its floor:
//   build/bench/shipping/dax_consignment_bench
// The encrypted trade database holds 100,000 trades with 300,000 sub-orders;
// a file of 10,000 order and waybill rows is consigned with the all-shops
// choice (local shop lookup, offline send at the loopback relay, waybill
// write-back per order). The floor is the same 10,000 sends alone plus
// 10,000 single-row commits, each a durable transaction that changes its row
// (an update that rewrites a row with its own values writes nothing).
//
// The disk's sync time drifts by multiples under other work, so the two sides
// run side by side: ten slices of 1,000 rows, each consigned from its own file
// and then done again as its floor (every other slice the floor first). Prints
// run / floor (at most 1.50). The parts of the run are also timed alone.

#include "bench/RatioReporter.h"
#include "bench/SlicesBesideFloor.h"
#include "bench/shipping/LoopbackConsignmentWorld.h"
#include "net/LogisticsCalls.h"
#include "shipping/OrderWaybillImport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const wchar_t* kShop = daxbench::kBenchShop;
constexpr int kTrades = 100000;
constexpr int kOrdersPerTrade = 3;
constexpr int kRows = 10000;
constexpr int kSlices = 10;
constexpr int kSliceRows = kRows / kSlices;
constexpr long long kFirstTid = 4000000000000000000LL;

class NullSink : public IJobSink {
public:
    void Log(LogSeverity severity, std::wstring) override
    {
        if (severity == LogSeverity::Error)
            ++errors;
    }
    void SetStatus(int, std::wstring) override {}
    int errors = 0;
};

struct World : daxbench::LoopbackConsignmentWorld {
    World() : LoopbackConsignmentWorld("dax-consign-bench")
    {
        Fill();
        // Every tenth trade of the database, so lookups hit all of the table.
        for (int slice = 0; slice < kSlices; ++slice) {
            const auto path = folder / ("rows-" + std::to_string(slice) + ".csv");
            std::ofstream csv(path, std::ios::binary);
            csv << "订单号,快递单号\r\n";
            for (int row = slice * kSliceRows; row < (slice + 1) * kSliceRows; ++row)
                csv << Tid(TradeOfRow(row)) << ",YT" << row << "\r\n";
            sliceParams.push_back({path.wstring(), kAllShopsChoice, 1, 0, L"YTO"});
        }
    }

    static int TradeOfRow(int row) { return row * (kTrades / kRows); }
    static std::string Tid(int index) { return std::to_string(kFirstTid + index); }
    static std::wstring RowTid(int row) { return std::to_wstring(kFirstTid + TradeOfRow(row)); }

    void Fill()
    {
        std::string sql = "begin transaction;";
        for (int trade = 0; trade < kTrades; ++trade) {
            const std::string tid = Tid(trade);
            sql += "insert into trade(tid,seller_nick,status,receiver_name) values('" + tid +
                   "','店铺','WAIT_SELLER_SEND_GOODS','张三');";
            for (int order = 0; order < kOrdersPerTrade; ++order)
                sql += "insert into tradeorder(tid,oid,status,refund_status) values('" + tid +
                       "','" + tid + std::to_string(order) +
                       "','WAIT_SELLER_SEND_GOODS','NO_REFUND');";
        }
        sql += "commit;";
        if (db.ExecDML(sql) < 0)
            std::abort();
    }
    void ResetStatuses()
    {
        db.ExecDML("update tradeorder set status='WAIT_SELLER_SEND_GOODS' where "
                   "status<>'WAIT_SELLER_SEND_GOODS';");
    }
    bool Send(int row)
    {
        return LogisticsOfflineSend(kShop, RowTid(row), nullptr, L"YT", L"YTO", nullptr, context) ==
               kLogisticsSent;
    }
    /// One durable transaction over one trade row that really changes it.
    bool SingleRowCommit(int row)
    {
        return db.ExecDML("begin transaction;update trade set custom1='" +
                          std::to_string(++commits) +
                          "' where id=" + std::to_string(TradeOfRow(row) + 1) + ";commit;") == 1;
    }

    std::vector<OrderWaybillImportParams> sliceParams;
    long long commits = 0;
};

World& TheWorld()
{
    static World* world = new World; // outlives queued calls, as the program's clients do
    return *world;
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double g_runSeconds = 0;
double g_floorSeconds = 0;

void BM_FileRunBesideItsFloor(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        double run = 0;
        double floor = 0;
        for (int slice = 0; slice < kSlices && !state.error_occurred(); ++slice) {
            const auto consign = [&] {
                world.ResetStatuses();
                NullSink sink;
                const auto start = Clock::now();
                ConsignFileRows(
                    sink, ConsignMode::Send, world.sliceParams[slice], nullptr,
                    [](const std::wstring&) {}, world.context);
                run += SecondsSince(start);
                if (sink.errors != 0)
                    state.SkipWithError("rows failed");
            };
            const auto sendAndCommit = [&] {
                const auto start = Clock::now();
                for (int row = slice * kSliceRows; row < (slice + 1) * kSliceRows; ++row)
                    if (!world.Send(row) || !world.SingleRowCommit(row)) {
                        state.SkipWithError("a send or commit failed");
                        break;
                    }
                floor += SecondsSince(start);
            };
            daxbench::RunSliceBesideFloor(slice, consign, sendAndCommit);
        }
        g_runSeconds = run;
        g_floorSeconds = floor;
        daxbench::ReportBesideFloor(state, "run_s", run, floor);
    }
}
BENCHMARK(BM_FileRunBesideItsFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

// The parts alone, 10,000 each: the write-backs (one durable transaction per
// order over its sub-orders and the trade), the single-row commits, the sends
// and the shop lookups. The statuses are reset first, untimed.
void TimeEachRow(benchmark::State& state, const char* failure,
                 const std::function<bool(World&, int)>& step)
{
    World& world = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        world.ResetStatuses();
        state.ResumeTiming();
        for (int row = 0; row < kRows; ++row)
            if (!step(world, row)) {
                state.SkipWithError(failure);
                break;
            }
    }
}

void BM_WriteBacksAlone(benchmark::State& state)
{
    TimeEachRow(state, "a write-back failed", [](World& world, int row) {
        return SaveWaybillConsignment(World::RowTid(row), L"YT", L"YTO", world.context);
    });
}
BENCHMARK(BM_WriteBacksAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SingleRowCommitsAlone(benchmark::State& state)
{
    TimeEachRow(state, "a commit failed",
                [](World& world, int row) { return world.SingleRowCommit(row); });
}
BENCHMARK(BM_SingleRowCommitsAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SendsAlone(benchmark::State& state)
{
    TimeEachRow(state, "a send failed", [](World& world, int row) { return world.Send(row); });
}
BENCHMARK(BM_SendsAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LookupsAlone(benchmark::State& state)
{
    TimeEachRow(state, "a lookup failed", [](World& world, int row) {
        return ResolveOrderShop(kAllShopsChoice, World::RowTid(row), ConsignMode::Send,
                                world.context)
                   .status == OrderShop::Status::Found;
    });
}
BENCHMARK(BM_LookupsAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_runSeconds > 0 && g_floorSeconds > 0)
        std::printf("file run / (sends + single-row commits) = %.2f (at most 1.50)\n",
                    g_runSeconds / g_floorSeconds);
    return 0;
}
