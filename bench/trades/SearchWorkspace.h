/*
 * Sets up the real trade workspace over a given database and times searches in it against raw
 * sqlite3. The constructor stores the custom query, installs the global user list and services,
 * and then creates the windows, which depend on them; the destructor takes these down again.
 * RunAgainstRaw drives each iteration: RunToPopulate empties the list, starts the search and
 * dispatches events until the expected rows are shown, and then the same statement runs through
 * raw calls. All of it shares one event loop, which the workspace keeps active for its whole life.
 */
#pragma once

// The trade workspace of the search benches on a real display: the real
// search panes and lists over a bench database, with one custom query
// stored; made once per benchmark.

#include "bench/WxBench.h"
#include "bench/trades/ListBenchDB.h"
#include "common/AppUserList.h"
#include "db/SearchParamFromShortcut.h"
#include "db/UserTradeDB.h"
#include "search/AdvanceSearchShortcutStore.h"
#include "search/ConditionItemsXml.h"
#include "search/ConditionSql.h"
#include "search/ui/SearchOptionPane.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/TradeListWindows.h"
#include "trades/ui/TradeReportFrame.h"
#include "ui/AdvancedSearchShortcutPanes.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DatePickerCombo.h"
#include "ui/SearchShortcutPane.h"
#include "ui/WorkspaceServices.h"
#include "ui/Workspaces.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

namespace daxbench {

struct SearchWorkspaceSetup {
    std::vector<std::wstring> shops; ///< the active shops
    // Used in three places: the page-size service, the search form and the stored query.
    int pageSize = 0;
    std::string fromDate; ///< the search form's dates, "YYYY-MM-DD"
    std::string toDate;
    std::wstring queryName;
    CustomConditionItems queryItems; ///< the stored custom query
};

class SearchWorkspace {
public:
    using Clock = std::chrono::steady_clock;

    SearchWorkspace(CUserTradeDB& db, const SearchWorkspaceSetup& setup) : m_db(db)
    {
        // The list is global, so shops left by an earlier workspace are dropped before this one's
        // are added.
        g_AppUserList.Clear();
        for (const std::wstring& shop : setup.shops)
            g_AppUserList.AddAppUser(shop, shop, kAppTypeTradeShop, kAppUserActive, L"");
        StoreCustomQuery(setup);
        WorkspaceServices workspace;
        // Copied by value because the setup may be a temporary, while the service function lives
        // on after the constructor.
        const int pageSize = setup.pageSize;
        workspace.pageSize = [pageSize] { return pageSize; };
        workspace.showHidden = [] { return 0; };
        workspace.syncQuickSearchRows = [](int) {};
        workspace.customQueries = [](int) { return std::vector<CustomQueryRow>{}; };
        // Turns a clicked query's tag into search parameters by loading the stored query, or gives
        // nullopt when that fails. It captures this, so the service must not outlive the
        // workspace.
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
        // Either cast gives null when the window is of another type, and the check below turns
        // that into an exception.
        m_form = dynamic_cast<CSearchOptionPaneBase*>(m_workspace->Search()->GetForm());
        if (!m_list || !m_form)
            throw std::runtime_error("the workspace has no trade list or search form");
        // The form's defaults (waiting to ship without refund) on the given days, one page.
        m_form->FromDate()->SetValue(setup.fromDate);
        m_form->ToDate()->SetValue(setup.toDate);
        // ChangeValue sets the text without sending a text event.
        m_form->PageSize()->ChangeValue(std::to_string(setup.pageSize));
        Settle(std::chrono::milliseconds(500));
    }
    // Destroy only schedules the deletion of a top-level window, so the loop runs for 50 ms before
    // the services are reset and the users cleared.
    ~SearchWorkspace()
    {
        m_top->Destroy();
        Settle(std::chrono::milliseconds(50));
        SetListWindowServices(DefaultListWindowServices());
        SetWorkspaceServices({});
        g_AppUserList.Clear();
    }
    // A copy would break the links into this object: the activator points to m_loop and an
    // installed service captures this.
    SearchWorkspace(const SearchWorkspace&) = delete;
    SearchWorkspace& operator=(const SearchWorkspace&) = delete;

    CUserTradeDB& DB() { return m_db; }
    CSearchOptionPaneBase& Form() { return *m_form; }
    int QueryId() const { return m_queryId; }
    CTradeAdvancedSearchShortcutPane* CustomQueries() const { return m_workspace->CustomQueries(); }

    /// Runs `start` and dispatches until the trade list shows `rows` rows;
    /// the time taken and the longest dispatch round.
    std::pair<Clock::duration, Clock::duration> RunToPopulate(const std::function<void()>& start,
                                                              size_t rows)
    {
        CDReportDBViewBase::SharedRowCounter() = 0;
        // Done before the clock starts. Without it the rows of the previous iteration could end
        // the wait at once, as each run expects the same count.
        ClearList();
        CDReportCtrlBase& grid = m_list->GetView()->GetReportCtrl();
        const wxString nothingFound = wxString::FromUTF8("没有找到符合条件的订单");
        const auto begin = Clock::now();
        start();
        // start() runs on the UI thread too, so its time counts as a block. If it takes 30 ms and
        // the longest round 12 ms, the second result is 30 ms.
        const Clock::duration request = Clock::now() - begin;
        // The row count alone is not enough; the grid's text must also have reached its final
        // wording.
        const Clock::duration longest = DispatchUntil(m_loop, [&] {
            return grid.GetCore().GetRows().size() == rows &&
                   grid.GetEmptyGridText() == nothingFound;
        });
        return {Clock::now() - begin, std::max(request, longest)};
    }

    /// Clicks the search form's "查询".
    void PressSearch()
    {
        // The click is handled at once instead of being queued, so the handler's time falls within
        // the request measured by RunToPopulate.
        wxCommandEvent click(wxEVT_BUTTON, CSearchOptionPaneBase::kSearchId);
        click.SetEventObject(m_form->SearchButton());
        m_form->SearchButton()->ProcessWindowEvent(click);
    }

private:
    // Works in two steps: the insert yields the id, and the full record is then saved under it.
    // That id is also the tag by which the benchmark clicks the query.
    void StoreCustomQuery(const SearchWorkspaceSetup& setup)
    {
        m_queryId = InsertAdvanceSearchShortcut(m_db, CTradeAdvancedSearchShortcutPane::kCmdType,
                                                setup.queryName, 1);
        if (m_queryId <= 0)
            throw std::runtime_error("the custom query cannot be stored");
        AdvanceSearchShortcut shortcut = NewAdvanceSearchShortcut(m_queryId, setup.queryName);
        shortcut.orderbyid = 1;
        shortcut.pagesize = setup.pageSize;
        shortcut.paramcontent = WriteConditionItems(setup.queryItems);
        // The conditions are turned into SQL once, with the current time, and stored next to their
        // XML form.
        shortcut.conditionsql =
            BuildConditionSql(setup.queryItems, static_cast<TimeValue>(std::time(nullptr)));
        if (!SaveAdvanceSearchShortcut(m_db, shortcut))
            throw std::runtime_error("the custom query cannot be saved");
    }
    // An empty list before each run, so the wait sees this run's rows.
    void ClearList()
    {
        // A page size of 0 is what leaves the list empty; the wait below ends only when no rows
        // are left.
        TradeSearchParam none;
        none.pageSize = 0;
        m_list->LoadRows(none);
        const wxString nothingFound = wxString::FromUTF8("没有找到符合条件的订单");
        CDReportCtrlBase& grid = m_list->GetView()->GetReportCtrl();
        DispatchUntil(m_loop, [&] {
            return grid.GetCore().GetRows().empty() && grid.GetEmptyGridText() == nothingFound;
        });
    }
    // Keeps dispatching events for the given time, where a plain sleep would leave them waiting.
    void Settle(std::chrono::milliseconds time)
    {
        const auto until = Clock::now() + time;
        DispatchUntil(m_loop, [&] { return Clock::now() >= until; });
    }

    CUserTradeDB& m_db;
    // The order of these two matters: the activator takes the loop's address, so the loop must be
    // built first and destroyed last.
    wxGUIEventLoop m_loop;
    wxEventLoopActivator m_activator{&m_loop};
    wxFrame* m_top = nullptr;
    CTradeFrame* m_workspace = nullptr;
    CTradeReportFrame* m_list = nullptr;
    CSearchOptionPaneBase* m_form = nullptr;
    int m_queryId = 0;
};

inline double Seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

/// Times `start` to the populate of `rows` rows and, in the same iteration,
/// the final statement run by raw sqlite3 calls (every column as text).
/// Counters: raw_ms, raw_over_run and the longest UI-thread block.
inline void RunAgainstRaw(benchmark::State& state, SearchWorkspace& workspace,
                          const std::function<void()>& start, const std::wstring& sql, size_t rows)
{
    using Clock = std::chrono::steady_clock;
    const std::string text = WideToUtf8A(sql);
    double runSeconds = 0, rawSeconds = 0, longestMs = 0;
    for (auto _ : state) {
        const auto [run, longest] = workspace.RunToPopulate(start, rows);
        const auto rawStart = Clock::now();
        benchmark::DoNotOptimize(ReadRawStatement(workspace.DB(), text));
        const Clock::duration raw = Clock::now() - rawStart;
        // Only the search counts as the iteration's time, so the benchmark has to be registered
        // with UseManualTime. The raw run goes to the counters alone.
        state.SetIterationTime(Seconds(run));
        runSeconds += Seconds(run);
        rawSeconds += Seconds(raw);
        longestMs = std::max(longestMs, Seconds(longest) * 1000);
    }
    state.counters["raw_ms"] = rawSeconds * 1000 / double(state.iterations());
    // A ratio of sums, not a mean of ratios: 0.6 s of raw time over 1.0 s of search time gives
    // 0.6, and longer iterations weigh more.
    state.counters["raw_over_run"] = rawSeconds / runSeconds;
    state.counters["longest_ui_block_ms"] = longestMs;
}

} // namespace daxbench
