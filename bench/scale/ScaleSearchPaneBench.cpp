// The trade workspace's searches on a seller's year (1,000,000 trades), on a
// real display, from the click to the populate of the list's first page
// (2,000 trades; under 1 s), each beside raw sqlite3 running the same final
// statement in the same iteration:
//   - "查询" of the search pane with its defaults (waiting to ship without
//     refund) over the year's last week;
//   - a stored custom query (waiting to ship, a title word, two provinces)
//     clicked in the custom-query pane.
//   nice xvfb-run -a build/bench/scale/dax_scale_search_bench
// Counters: raw_over_run, raw_ms and the longest time one dispatch round
// kept the UI thread busy (at most 100 ms).

#include "bench/scale/ScaleWorkCopy.h"
#include "bench/trades/SearchWorkspace.h"
#include "trades/ListQueryBuilders.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

constexpr int kPage = 2000;

CUserTradeDB& YearDB()
{
    static std::unique_ptr<CUserTradeDB> db =
        daxbench::OpenScaleCopy("scale-search", daxbench::SellerYear(), L"tbtrade");
    return *db;
}

daxbench::SearchWorkspaceSetup YearSetup()
{
    daxbench::SearchWorkspaceSetup setup;
    setup.shops = daxbench::ScaleShops();
    setup.pageSize = kPage;
    setup.fromDate = "2025-12-25";
    setup.toDate = "2025-12-31";
    setup.queryName = L"江浙纯棉待发货";
    setup.queryItems = {
        {0, 0, kConditionCheckList, 4, kJoinerNone, L"包含", {L"等待卖家发货"}},
        {0, 0, kConditionEditList, 6, kJoinerAnd, L"包含", {L"纯棉"}},
        {0, 0, kConditionEditList, 19, kJoinerAnd, L"包含", {L"浙江省", L"江苏省"}},
    };
    return setup;
}

size_t RowsOf(CUserTradeDB& db, const std::wstring& sql)
{
    return size_t(db.GetReadOnlyTableWide(sql).numRows());
}

void BM_SearchPaneSearch(benchmark::State& state)
{
    daxbench::SearchWorkspace workspace(YearDB(), YearSetup());
    TradeSearchParam param;
    if (!BuildSearchParam(workspace.Form().ReadForm(), {}, param)) {
        state.SkipWithError("the form gives no record");
        return;
    }
    param.kind = 0;
    const std::wstring sql = BuildTradeListStatement(param);
    const size_t rows = RowsOf(workspace.DB(), sql);
    state.counters["rows"] = double(rows);
    daxbench::RunAgainstRaw(
        state, workspace, [&workspace] { workspace.PressSearch(); }, sql, rows);
}
BENCHMARK(BM_SearchPaneSearch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_StoredCustomQuery(benchmark::State& state)
{
    daxbench::SearchWorkspace workspace(YearDB(), YearSetup());
    TradeSearchParam param;
    const std::wstring tag = std::to_wstring(workspace.QueryId());
    if (!MakeSearchParamFromTag(workspace.DB(), tag, g_AppUserList, 0, param)) {
        state.SkipWithError("the stored query gives no record");
        return;
    }
    const std::wstring sql = BuildTradeListStatement(param);
    const size_t rows = RowsOf(workspace.DB(), sql);
    state.counters["rows"] = double(rows);
    daxbench::RunAgainstRaw(
        state, workspace, [&workspace, tag] { workspace.CustomQueries()->OnCustomQueryClick(tag); },
        sql, rows);
}
BENCHMARK(BM_StoredCustomQuery)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    YearDB();
    return daxbench::RunBenchmarksInWxApp(argc, argv, [] {
        YearDB().close();
        std::filesystem::remove_all(DatabaseRootFolder());
    });
}
