// The trade workspace's searches over 50,000 trades of three shops in the
// encrypted trade database, on a real display, each against raw sqlite3
// running the same final statement (prepare, step, every column as text) in
// the same iteration:
//   - "查询" of the search pane, from the click to the trade list's final
//     populate (BM_SearchPaneSearch);
//   - a stored custom query of 20 condition rows clicked in the custom-query
//     pane: the query loaded, its record made, the statement built, the list
//     read and populated (BM_StoredCustomQuery).
//   xvfb-run -a build/bench/trades/dax_trades_search_bench
// Counters: raw_over_run (at least 0.5), the raw statement's time and the
// longest time one dispatch round kept the UI thread busy.

#include "bench/trades/ListBenchDB.h"
#include "bench/trades/SearchWorkspace.h"
#include "db/SearchParamFromShortcut.h"
#include "trades/ListQueryBuilders.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using daxbench::kListTrades;

/// 20 rows that every bench trade meets: shops, provinces, amounts and
/// counts, a title word, in two brackets.
CustomConditionItems TwentyRows()
{
    std::vector<std::wstring> shops(std::begin(daxbench::kListShops),
                                    std::end(daxbench::kListShops));
    CustomConditionItems items;
    for (int bracket = 0; bracket < 2; ++bracket) {
        items.push_back({0,
                         0,
                         kConditionBracketStart,
                         kFieldBracketStart,
                         bracket == 0 ? kJoinerNone : kJoinerAnd,
                         L"",
                         {}});
        items.push_back({0, 1, kConditionCheckList, 3, kJoinerNone, L"包含", shops});
        items.push_back(
            {0, 1, kConditionEditList, 19, kJoinerAnd, L"包含", {L"浙江省", L"江苏省"}});
        items.push_back({0, 1, kConditionText, 13, kJoinerAnd, L">=", {L"1"}});
        items.push_back({0, 1, kConditionDigits, 12, kJoinerAnd, L">=", {L"1"}});
        items.push_back({0, 1, kConditionDigits, 10, kJoinerAnd, L">=", {L"1"}});
        items.push_back({0, 1, kConditionText, 11, kJoinerAnd, L"<=", {L"1000"}});
        items.push_back({0, 1, kConditionEditList, 6, kJoinerAnd, L"包含", {L"纯棉"}});
        items.push_back({0, 1, kConditionEditList, 20, kJoinerAnd, L"包含", {L"杭州市"}});
        items.push_back({0, 0, kConditionBracketEnd, kFieldBracketEnd, kJoinerNone, L"", {}});
    }
    return items;
}

daxbench::SearchWorkspaceSetup BenchSetup()
{
    daxbench::SearchWorkspaceSetup setup;
    setup.shops.assign(std::begin(daxbench::kListShops), std::end(daxbench::kListShops));
    setup.pageSize = kListTrades;
    // Waiting to ship without refund on the bench trades' day, one page.
    setup.fromDate = "2024-06-18";
    setup.toDate = "2024-06-18";
    setup.queryName = L"二十个条件";
    setup.queryItems = TwentyRows();
    return setup;
}

using daxbench::SearchWorkspace;

void BM_SearchPaneSearch(benchmark::State& state)
{
    SearchWorkspace workspace(daxbench::ListBenchDB(), BenchSetup());
    CSearchOptionPaneBase& form = workspace.Form();
    TradeSearchParam param;
    if (!BuildSearchParam(form.ReadForm(), {}, param)) {
        state.SkipWithError("the form gives no record");
        return;
    }
    param.kind = 0;
    daxbench::RunAgainstRaw(
        state, workspace, [&workspace] { workspace.PressSearch(); }, BuildTradeListStatement(param),
        size_t(kListTrades));
}
BENCHMARK(BM_SearchPaneSearch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_StoredCustomQuery(benchmark::State& state)
{
    SearchWorkspace workspace(daxbench::ListBenchDB(), BenchSetup());
    TradeSearchParam param;
    const std::wstring tag = std::to_wstring(workspace.QueryId());
    if (!MakeSearchParamFromTag(workspace.DB(), tag, g_AppUserList, 0, param)) {
        state.SkipWithError("the stored query gives no record");
        return;
    }
    daxbench::RunAgainstRaw(
        state, workspace, [&workspace, tag] { workspace.CustomQueries()->OnCustomQueryClick(tag); },
        BuildTradeListStatement(param), size_t(kListTrades));
}
BENCHMARK(BM_StoredCustomQuery)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return daxbench::RunBenchmarksInWxApp(argc, argv, [] {
        daxbench::ListBenchDB().close();
        std::filesystem::remove_all(DatabaseRootFolder());
    });
}
