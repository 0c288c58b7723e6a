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

#include "bench/WxBench.h"
#include "bench/trades/ListBenchDB.h"
#include "common/AppUserList.h"
#include "db/SearchParamFromShortcut.h"
#include "search/AdvanceSearchShortcutStore.h"
#include "search/ConditionItemsXml.h"
#include "search/ConditionSql.h"
#include "search/ui/SearchOptionPane.h"
#include "trades/ListQueryBuilders.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/TradeListWindows.h"
#include "trades/ui/TradeReportFrame.h"
#include "ui/AdvancedSearchShortcutPanes.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DatePickerCombo.h"
#include "ui/SearchShortcutPane.h"
#include "ui/WorkspaceServices.h"
#include "ui/Workspaces.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

namespace {

using Clock = std::chrono::steady_clock;
using daxbench::kListTrades;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

/// The statement run by raw sqlite3 calls, every column read as text.
Clock::duration RunRaw(CUserTradeDB& db, const std::wstring& sql)
{
    const std::string text = WideToUtf8A(sql);
    const auto start = Clock::now();
    benchmark::DoNotOptimize(daxbench::ReadRawStatement(db, text));
    return Clock::now() - start;
}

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

/// The trade workspace over the bench database with the real search panes
/// and lists, and the custom query stored; set up once per benchmark.
class SearchWorkspace {
public:
    SearchWorkspace() : m_db(daxbench::ListBenchDB())
    {
        g_AppUserList.Clear();
        for (const wchar_t* shop : daxbench::kListShops)
            g_AppUserList.AddAppUser(shop, shop, kAppTypeTradeShop, kAppUserActive, L"");
        StoreCustomQuery();
        WorkspaceServices workspace;
        workspace.pageSize = [] { return kListTrades; };
        workspace.showHidden = [] { return 0; };
        workspace.syncQuickSearchRows = [](int) {};
        workspace.customQueries = [](int) { return std::vector<CustomQueryRow>{}; };
        workspace.tradeCustomQuery = [this](const std::wstring& tag) {
            TradeSearchParam param;
            return MakeSearchParamFromTag(m_db, tag, g_AppUserList, 0, param) ? std::optional(param)
                                                                              : std::nullopt;
        };
        workspace.tradeSearchForm = [](wxWindow* pane) {
            return new CTradeOrderSearchOptionPane(pane, SearchPaneServices{});
        };
        SetWorkspaceServices(std::move(workspace));
        SetListWindowServices(ListWindowServicesOn(m_db));
        InstallTradeListWindows();

        m_top = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 900));
        m_workspace = new CTradeFrame(m_top);
        m_workspace->SetSize(m_top->GetClientSize());
        m_top->Show();
        m_list = dynamic_cast<CTradeReportFrame*>(m_workspace->TradeList());
        m_form = dynamic_cast<CSearchOptionPaneBase*>(m_workspace->Search()->GetForm());
        if (!m_list || !m_form)
            throw std::runtime_error("the workspace has no trade list or search form");
        // Waiting to ship without refund on the bench trades' day, one page.
        m_form->FromDate()->SetValue("2024-06-18");
        m_form->ToDate()->SetValue("2024-06-18");
        m_form->PageSize()->ChangeValue(std::to_string(kListTrades));
        Settle(std::chrono::milliseconds(500));
    }
    ~SearchWorkspace()
    {
        m_top->Destroy();
        Settle(std::chrono::milliseconds(50));
        SetListWindowServices(DefaultListWindowServices());
        SetWorkspaceServices({});
        g_AppUserList.Clear();
    }
    SearchWorkspace(const SearchWorkspace&) = delete;
    SearchWorkspace& operator=(const SearchWorkspace&) = delete;

    CUserTradeDB& DB() { return m_db; }
    CSearchOptionPaneBase& Form() { return *m_form; }
    int QueryId() const { return m_queryId; }
    CTradeAdvancedSearchShortcutPane* CustomQueries() const { return m_workspace->CustomQueries(); }

    /// Runs `start` and dispatches until the trade list shows every bench
    /// trade; the time taken and the longest dispatch round.
    std::pair<Clock::duration, Clock::duration> RunToPopulate(const std::function<void()>& start)
    {
        CDReportDBViewBase::SharedRowCounter() = 0;
        ClearList();
        CDReportCtrlBase& grid = m_list->GetView()->GetReportCtrl();
        const wxString nothingFound = wxString::FromUTF8("没有找到符合条件的订单");
        const auto begin = Clock::now();
        start();
        const Clock::duration request = Clock::now() - begin;
        const Clock::duration longest = daxbench::DispatchUntil(m_loop, [&] {
            return grid.GetCore().GetRows().size() == size_t(kListTrades) &&
                   grid.GetEmptyGridText() == nothingFound;
        });
        return {Clock::now() - begin, std::max(request, longest)};
    }

private:
    void StoreCustomQuery()
    {
        m_queryId = InsertAdvanceSearchShortcut(m_db, CTradeAdvancedSearchShortcutPane::kCmdType,
                                                L"二十个条件", 1);
        if (m_queryId <= 0)
            throw std::runtime_error("the custom query cannot be stored");
        AdvanceSearchShortcut shortcut = NewAdvanceSearchShortcut(m_queryId, L"二十个条件");
        const CustomConditionItems items = TwentyRows();
        shortcut.orderbyid = 1;
        shortcut.pagesize = kListTrades;
        shortcut.paramcontent = WriteConditionItems(items);
        shortcut.conditionsql =
            BuildConditionSql(items, static_cast<TimeValue>(std::time(nullptr)));
        if (!SaveAdvanceSearchShortcut(m_db, shortcut))
            throw std::runtime_error("the custom query cannot be saved");
    }
    // An empty list before each run, so the wait sees this run's rows.
    void ClearList()
    {
        TradeSearchParam none;
        none.pageSize = 0;
        m_list->LoadRows(none);
        const wxString nothingFound = wxString::FromUTF8("没有找到符合条件的订单");
        CDReportCtrlBase& grid = m_list->GetView()->GetReportCtrl();
        daxbench::DispatchUntil(m_loop, [&] {
            return grid.GetCore().GetRows().empty() && grid.GetEmptyGridText() == nothingFound;
        });
    }
    void Settle(std::chrono::milliseconds time)
    {
        const auto until = Clock::now() + time;
        daxbench::DispatchUntil(m_loop, [&] { return Clock::now() >= until; });
    }

    CUserTradeDB& m_db;
    wxGUIEventLoop m_loop;
    wxEventLoopActivator m_activator{&m_loop};
    wxFrame* m_top = nullptr;
    CTradeFrame* m_workspace = nullptr;
    CTradeReportFrame* m_list = nullptr;
    CSearchOptionPaneBase* m_form = nullptr;
    int m_queryId = 0;
};

/// Times `run` (to the final populate) and the raw statement in turn.
void RunAgainstRaw(benchmark::State& state, SearchWorkspace& workspace,
                   const std::function<void()>& start, const std::wstring& sql)
{
    double runSeconds = 0, rawSeconds = 0, longestMs = 0;
    for (auto _ : state) {
        const auto [run, longest] = workspace.RunToPopulate(start);
        const Clock::duration raw = RunRaw(workspace.DB(), sql);
        state.SetIterationTime(Seconds(run));
        runSeconds += Seconds(run);
        rawSeconds += Seconds(raw);
        longestMs = std::max(longestMs, Seconds(longest) * 1000);
    }
    state.counters["raw_ms"] = rawSeconds * 1000 / double(state.iterations());
    state.counters["raw_over_run"] = rawSeconds / runSeconds;
    state.counters["longest_ui_block_ms"] = longestMs;
}

void BM_SearchPaneSearch(benchmark::State& state)
{
    SearchWorkspace workspace;
    CSearchOptionPaneBase& form = workspace.Form();
    TradeSearchParam param;
    if (!BuildSearchParam(form.ReadForm(), {}, param)) {
        state.SkipWithError("the form gives no record");
        return;
    }
    param.kind = 0;
    const auto press = [&form] {
        wxCommandEvent click(wxEVT_BUTTON, CSearchOptionPaneBase::kSearchId);
        click.SetEventObject(form.SearchButton());
        form.SearchButton()->ProcessWindowEvent(click);
    };
    RunAgainstRaw(state, workspace, press, BuildTradeListStatement(param));
}
BENCHMARK(BM_SearchPaneSearch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_StoredCustomQuery(benchmark::State& state)
{
    SearchWorkspace workspace;
    TradeSearchParam param;
    const std::wstring tag = std::to_wstring(workspace.QueryId());
    if (!MakeSearchParamFromTag(workspace.DB(), tag, g_AppUserList, 0, param)) {
        state.SkipWithError("the stored query gives no record");
        return;
    }
    RunAgainstRaw(
        state, workspace, [&workspace, tag] { workspace.CustomQueries()->OnCustomQueryClick(tag); },
        BuildTradeListStatement(param));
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
