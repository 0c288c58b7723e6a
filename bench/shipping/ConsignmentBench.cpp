// A file consignment run against its floor:
//   build/bench/shipping/dax_consignment_bench
// The encrypted trade database holds 100,000 trades with 300,000 sub-orders;
// a file of 10,000 order and waybill rows is consigned with the all-shops
// choice (local shop lookup, offline send at the loopback relay, waybill
// write-back per order). The floor is the same 10,000 sends alone plus
// 10,000 single-row commits. Prints run / floor (at most 1.50); the
// write-backs and the lookups are also timed alone.

#include "bench/RatioReporter.h"
#include "bench/shipping/LoopbackConsignmentWorld.h"
#include "net/LogisticsCalls.h"
#include "shipping/OrderWaybillImport.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr const wchar_t* kShop = daxbench::kBenchShop;
constexpr int kTrades = 100000;
constexpr int kOrdersPerTrade = 3;
constexpr int kRows = 10000;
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
        std::ofstream csv(folder / "rows.csv", std::ios::binary);
        csv << "订单号,快递单号\r\n";
        // Every tenth trade of the database, so lookups hit all of the table.
        for (int row = 0; row < kRows; ++row)
            csv << Tid(row * (kTrades / kRows)) << ",YT" << row << "\r\n";
        params = {(folder / "rows.csv").wstring(), kAllShopsChoice, 1, 0, L"YTO"};
    }

    static std::string Tid(int index) { return std::to_string(kFirstTid + index); }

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

    OrderWaybillImportParams params;
};

World& TheWorld()
{
    static World* world = new World; // outlives queued calls, as the program's clients do
    return *world;
}

void BM_ConsignFileRun(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        world.ResetStatuses();
        NullSink sink;
        state.ResumeTiming();
        ConsignFileRows(
            sink, ConsignMode::Send, world.params, nullptr, [](const std::wstring&) {},
            world.context);
        if (sink.errors != 0)
            state.SkipWithError("rows failed");
    }
}
BENCHMARK(BM_ConsignFileRun)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SendsAndSingleRowCommits(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row) {
            const std::wstring tid = std::to_wstring(kFirstTid + row * (kTrades / kRows));
            if (LogisticsOfflineSend(kShop, tid, nullptr, L"YT", L"YTO", nullptr, world.context) !=
                kLogisticsSent)
                state.SkipWithError("send failed");
            world.db.ExecDML("begin transaction;update trade set custom1='x' where id=" +
                             std::to_string(row + 1) + ";commit;");
        }
    }
}
BENCHMARK(BM_SendsAndSingleRowCommits)->Unit(benchmark::kMillisecond)->Iterations(2);

// Where the run's time goes beyond its sends: the write-backs (one durable
// transaction per order over its sub-orders and the trade) and the shop
// lookups, each alone.
void BM_WriteBacksAlone(benchmark::State& state)
{
    World& world = TheWorld();
    EnsureTradeOrderTidIndex(world.context);
    for (auto _ : state) {
        state.PauseTiming();
        world.ResetStatuses();
        state.ResumeTiming();
        for (int row = 0; row < kRows; ++row)
            SaveWaybillConsignment(std::to_wstring(kFirstTid + row * (kTrades / kRows)), L"YT",
                                   L"YTO", world.context);
    }
}
BENCHMARK(BM_WriteBacksAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LookupsAlone(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state)
        for (int row = 0; row < kRows; ++row)
            ResolveOrderShop(kAllShopsChoice, std::to_wstring(kFirstTid + row * (kTrades / kRows)),
                             ConsignMode::Send, world.context);
}
BENCHMARK(BM_LookupsAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double run = reporter.Seconds("BM_ConsignFileRun/iterations:2");
    const double floor = reporter.Seconds("BM_SendsAndSingleRowCommits/iterations:2");
    if (run > 0 && floor > 0)
        std::printf("file run / (sends + single-row commits) = %.2f (at most 1.50)\n", run / floor);
    return 0;
}
