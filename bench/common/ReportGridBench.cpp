// Populate, sort, group and filter 50,000 records of 60 columns (adding and
// populating both lean records, as the lists keep their rows, and records of
// whole items; the rest on lean records).
#include "bench/ReportBenchRecords.h"

#include <benchmark/benchmark.h>

namespace {

CReportGridCore& SharedGrid()
{
    static CReportGridCore* grid = [] {
        auto* g = new CReportGridCore;
        daxtest::AddStandardColumns(*g, daxbench::ColumnCaptions());
        daxbench::FillRecords(*g, true);
        return g;
    }();
    return *grid;
}

void Reset(CReportGridCore& grid)
{
    grid.SortOrder().clear();
    grid.GroupOrder().clear();
    grid.SetFilterText(L"");
}

void BM_AddAndPopulate(benchmark::State& state)
{
    state.SetLabel(state.range(0) ? "lean records" : "records of whole items");
    daxbench::AllRecordTexts(); // read before the rounds
    for (auto _ : state) {
        CReportGridCore grid;
        daxtest::AddStandardColumns(grid, daxbench::ColumnCaptions());
        daxbench::FillRecords(grid, state.range(0) != 0);
        grid.Populate();
        benchmark::DoNotOptimize(grid.GetRows().data());
        state.PauseTiming(); // freeing 3 million texts is not part of it
        grid.ResetContent();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddAndPopulate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortByTextColumn(benchmark::State& state)
{
    CReportGridCore& grid = SharedGrid();
    Reset(grid);
    grid.SortOrder().push_back({grid.GetColumn(3), true}); // buyer names
    for (auto _ : state)
        grid.Populate();
}
BENCHMARK(BM_SortByTextColumn)->Unit(benchmark::kMillisecond);

void BM_GroupByTextColumn(benchmark::State& state)
{
    CReportGridCore& grid = SharedGrid();
    Reset(grid);
    grid.GroupOrder().push_back({grid.GetColumn(3), true});
    grid.SortOrder().push_back({grid.GetColumn(2), true});
    for (auto _ : state)
        grid.Populate();
    state.counters["rows"] = double(grid.GetRows().size());
}
BENCHMARK(BM_GroupByTextColumn)->Unit(benchmark::kMillisecond);

void BM_KeywordFilter(benchmark::State& state)
{
    CReportGridCore& grid = SharedGrid();
    Reset(grid);
    grid.SetFilterMode(state.range(0) ? ReportFilterMode::AllKeywords
                                      : ReportFilterMode::AnyKeyword);
    // One keyword found in a few columns, one found nowhere: the worst case
    // walks every searched column of every record.
    grid.SetFilterText(L"买家99\r\n不存在的关键词");
    for (auto _ : state)
        grid.Populate();
    state.counters["shown"] = double(grid.GetRows().size());
}
BENCHMARK(BM_KeywordFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A batch of a long load: 801 records appended to a list of range(0)
// records and merged into its rows, unsorted and ungrouped as a list opens
// (the batch's time should not grow with the list).
void BM_PopulateAppendedBatch(benchmark::State& state)
{
    CReportGridCore grid;
    daxtest::AddStandardColumns(grid, {L"订单号", L"收件人"});
    const auto add = [&grid](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const std::wstring key = L"k" + std::to_wstring(grid.GetRecords().size());
            grid.AddRecord(std::make_unique<daxtest::LeanTextRecord>(
                key, std::vector<std::wstring>{key, L"收件人"}));
        }
    };
    add(size_t(state.range(0)));
    grid.Populate();
    for (auto _ : state) {
        state.PauseTiming();
        add(801);
        state.ResumeTiming();
        grid.PopulateAppended();
    }
    state.counters["rows"] = double(grid.GetRows().size());
}
BENCHMARK(BM_PopulateAppendedBatch)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

} // namespace
