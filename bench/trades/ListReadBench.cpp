// The trade workspace's lists reading a waiting-to-ship search of 50,000
// trades (150,000 sub-orders) from the encrypted trade database: the views'
// read (their statement, then the row reader of every row into a row object
// of its own) against the same SELECT run by raw sqlite3 statements (prepare,
// step, every column as text):
//   build/bench/trades/dax_trades_list_bench

#include "bench/RatioReporter.h"
#include "bench/trades/ListBenchDB.h"
#include "trades/ListQueryBuilders.h"
#include "trades/ListRowReaders.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using daxbench::ListBenchDB;
using daxbench::WaitingToShipSearch;

// Every pass reruns the statement and reads the whole table again. Reader is a template parameter,
// so each row reader is called directly with its own row type.
template <class Row, class Reader>
void ReadLikeTheView(benchmark::State& state, const std::wstring& sql, Reader reader)
{
    // The first call opens and fills the database, so it stays ahead of the timed loop.
    CUserTradeDB& db = ListBenchDB();
    size_t rows = 0;
    for (auto _ : state) {
        CppSQLite3Table table = db.GetReadOnlyTableWide(sql);
        for (int r = 0; r < table.numRows(); ++r) {
            table.setRow(r);
            // The allocation belongs to the measured cost. Each row is freed before the next one
            // is read, so the rows never pile up in memory.
            auto row = std::make_unique<Row>();
            reader(table, *row);
            benchmark::DoNotOptimize(row.get());
        }
        // Assigned, not summed, so the counter gives the rows of one read however many iterations
        // ran.
        rows = size_t(table.numRows());
    }
    state.counters["rows"] = double(rows);
}

// The wide statement is converted to UTF-8 once, before the loop, so the timed part holds only the
// sqlite3 work.
void ReadRaw(benchmark::State& state, const std::wstring& sql)
{
    CUserTradeDB& db = ListBenchDB();
    const std::string text = WideToUtf8A(sql);
    size_t bytes = 0;
    for (auto _ : state)
        bytes += daxbench::ReadRawStatement(db, text);
    benchmark::DoNotOptimize(bytes);
}

void BM_TradeListRead(benchmark::State& state)
{
    ReadLikeTheView<TradeRecord>(state, BuildTradeListStatement(WaitingToShipSearch(0)),
                                 &ReadTradeListRow);
}
// MinTime also adds "/min_time:2.000" to the benchmark's name, and main looks the result up by
// that full name. Change both together.
BENCHMARK(BM_TradeListRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TradeListRawRead(benchmark::State& state)
{
    ReadRaw(state, BuildTradeListStatement(WaitingToShipSearch(0)));
}
BENCHMARK(BM_TradeListRawRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OrderListRead(benchmark::State& state)
{
    ReadLikeTheView<CTBOrderItem>(state, BuildOrderListStatement(WaitingToShipSearch(1)),
                                  &ReadOrderListRow);
}
BENCHMARK(BM_OrderListRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OrderListRawRead(benchmark::State& state)
{
    ReadRaw(state, BuildOrderListStatement(WaitingToShipSearch(1)));
}
BENCHMARK(BM_OrderListRawRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const char* list : {"Trade", "Order"}) {
        const std::string name = std::string("BM_") + list;
        const double view = reporter.Seconds(name + "ListRead/min_time:2.000");
        const double raw = reporter.Seconds(name + "ListRawRead/min_time:2.000");
        // The ratio needs both times above zero. With raw at 100 ms and the view at 125 ms it
        // prints 0.80.
        if (view > 0 && raw > 0)
            std::printf("%s list: view read / raw statements throughput = %.2f (at least 0.50)\n",
                        list, raw / view);
    }
    // The connection is closed before its folder is deleted.
    ListBenchDB().close();
    std::filesystem::remove_all(DatabaseRootFolder());
    return 0;
}
