// The grouped sub-order list's grid without a window: 50,000 sub-orders of
// 20,000 receivers in 3 shops grouped by the receiver item against the same
// grid grouping them by a plain text column holding the same keys, and a
// split or merge with its populate against a plain populate; and the
// populates of a load adding the 50,000 rows in the list view's batches,
// merging each batch into the rows shown against regrouping all of them:
//   build/bench/trades/dax_trades_group_bench
// The ratios are printed after the run.

#include "bench/RatioReporter.h"
#include "common/PopulateBatcher.h"
#include "tests/trades/GroupOrderGridFixture.h"
#include "trades/GroupOrderPackages.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kOrders = 50000;
constexpr int kReceivers = 20000;
constexpr int kCustom1Cell = 40;

using Clock = std::chrono::steady_clock;

const wchar_t* const kShops[] = {L"旗舰店", L"专卖店", L"小店"};

// Sub-order i goes to receiver (i * 7919) % kReceivers; the receiver's shop is fixed.
GroupOrderRow BenchRow(int i)
{
    const int receiver = (i * 7919) % kReceivers; // receivers interleaved in load order
    const std::wstring id = std::to_wstring(receiver);
    return daxtest::GroupRow(L"O" + std::to_wstring(i), L"T" + std::to_wstring(i), L"买家" + id,
                             L"收件人" + id, L"文一西路" + id + L"号", L"AAHk5d-uid" + id,
                             kShops[receiver % 3]);
}

std::unique_ptr<daxtest::GroupOrderGrid> MakeGrid()
{
    auto grid = std::make_unique<daxtest::GroupOrderGrid>();
    for (int i = 0; i < kOrders; ++i) {
        CGroupOrderReportRecord& record = grid->Add(BenchRow(i));
        // The plain column holds the receiver item's key.
        static_cast<CXTPReportRecordItemText*>(record.CellItem(kCustom1Cell))
            ->SetValue(record.Receiver().GetGroupKey());
    }
    return grid;
}

daxtest::GroupOrderGrid& Grid()
{
    static std::unique_ptr<daxtest::GroupOrderGrid> grid = MakeGrid();
    return *grid;
}

void GroupBy(benchmark::State& state, int columnId)
{
    daxtest::GroupOrderGrid& grid = Grid();
    CReportGridCore& core = grid.Core();
    const auto saved = core.GroupOrder();
    core.GroupOrder() = {{grid.Column(columnId), true}};
    for (auto _ : state)
        core.Populate();
    state.counters["headings"] = double(core.GetRows().size() - core.GetRecords().size());
    core.GroupOrder() = saved;
    state.SetItemsProcessed(state.iterations() * kOrders);
}

void BM_GroupByReceiverItem(benchmark::State& state)
{
    GroupBy(state, GroupOrderColumnId::Receiver);
}
BENCHMARK(BM_GroupByReceiverItem)->Unit(benchmark::kMillisecond);

void BM_GroupByTextColumn(benchmark::State& state)
{
    GroupBy(state, 246); // 自定义1
}
BENCHMARK(BM_GroupByTextColumn)->Unit(benchmark::kMillisecond);

// Every fiftieth sub-order ticked: about 1,000 rows to split or merge.
void TickEvery(CReportGridCore& core, int step, bool oneBuyer)
{
    for (const auto& record : core.GetRecords()) {
        const int index = record->m_recordIndex;
        const bool ticked = oneBuyer ? index % kReceivers == 0 : index % step == 0;
        record->m_tick.SetChecked(ticked);
        static_cast<CGroupOrderReportRecord&>(*record).Receiver().SetGroupMode(
            CReportRecordItemTradeInfo::PerReceiver, L"");
    }
}

void BM_PlainPopulate(benchmark::State& state)
{
    CReportGridCore& core = Grid().Core();
    TickEvery(core, 50, false);
    core.Populate();
    for (auto _ : state)
        core.Populate();
}
BENCHMARK(BM_PlainPopulate)->Unit(benchmark::kMillisecond);

void BM_SplitAndPopulate(benchmark::State& state)
{
    CReportGridCore& core = Grid().Core();
    for (auto _ : state) {
        state.PauseTiming();
        TickEvery(core, 50, false);
        core.Populate();
        state.ResumeTiming();
        if (SplitTickedOrders(core) == 0)
            state.SkipWithError("nothing split");
        core.Populate();
    }
}
BENCHMARK(BM_SplitAndPopulate)->Unit(benchmark::kMillisecond);

void BM_MergeAndPopulate(benchmark::State& state)
{
    CReportGridCore& core = Grid().Core();
    for (auto _ : state) {
        state.PauseTiming();
        TickEvery(core, 50, true); // the sub-orders of receiver 0, one buyer
        core.Populate();
        state.ResumeTiming();
        if (MergeTickedOrders(core) != MergeOutcome::Merged)
            state.SkipWithError("nothing merged");
        core.Populate();
    }
}
BENCHMARK(BM_MergeAndPopulate)->Unit(benchmark::kMillisecond);

// The populates alone of a load of every row, timed by hand: after rows 51,
// 152, 353, 754, then every 801 (as the list view batches them), and once at
// the end. Counter: the longest single populate.
void LoadInBatches(benchmark::State& state, bool appendedOnly)
{
    std::vector<GroupOrderRow> rows;
    for (int i = 0; i < kOrders; ++i)
        rows.push_back(BenchRow(i));
    double longestMs = 0;
    for (auto _ : state) {
        daxtest::GroupOrderGrid grid;
        CReportGridCore& core = grid.Core();
        int sinceLastPopulate = 0;
        CPopulateBatcher batcher(sinceLastPopulate, 50);
        Clock::duration populating{};
        auto populate = [&] {
            const auto start = Clock::now();
            if (appendedOnly)
                core.PopulateAppended();
            else
                core.Populate();
            const Clock::duration took = Clock::now() - start;
            populating += took;
            longestMs =
                std::max(longestMs, std::chrono::duration<double, std::milli>(took).count());
        };
        for (const GroupOrderRow& row : rows) {
            grid.Add(row);
            if (batcher.RowAdded())
                populate();
        }
        populate();
        if (core.GetRows().size() != size_t(kOrders + kReceivers))
            state.SkipWithError("not every receiver heading");
        state.SetIterationTime(std::chrono::duration<double>(populating).count());
    }
    state.counters["longest_populate_ms"] = longestMs;
}

void BM_LoadPopulatesRegroupingAll(benchmark::State& state)
{
    LoadInBatches(state, false);
}
BENCHMARK(BM_LoadPopulatesRegroupingAll)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

void BM_LoadPopulatesMergingBatches(benchmark::State& state)
{
    LoadInBatches(state, true);
}
BENCHMARK(BM_LoadPopulatesMergingBatches)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    daxbench::RatioReporter reporter;
    daxbench::RunSpecifiedBenchmarks(argc, argv, reporter);
    daxbench::PrintRatio(reporter, "receiver item / text column grouping", "BM_GroupByReceiverItem",
                         "BM_GroupByTextColumn", "at most 1.5");
    daxbench::PrintRatio(reporter, "split + populate / populate", "BM_SplitAndPopulate",
                         "BM_PlainPopulate", "at most 1.2");
    daxbench::PrintRatio(reporter, "merge + populate / populate", "BM_MergeAndPopulate",
                         "BM_PlainPopulate", "at most 1.2");
    daxbench::PrintRatio(reporter, "load populates: merging batches / regrouping all",
                         "BM_LoadPopulatesMergingBatches", "BM_LoadPopulatesRegroupingAll",
                         "smaller is better");
    return 0;
}
