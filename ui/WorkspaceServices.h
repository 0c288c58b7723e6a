#pragma once

// What the workspaces' panes need from the program beyond the window layer:
// the search settings, the quick-search rows to write when a shortcut bar is
// built, the stored custom queries and their manager. The program sets them
// before the main frame is built; a service left empty does nothing (an empty
// manager leaves the "添加自定义查询" link without a dialog, an empty form
// leaves a workspace without its "查询" pane).

#include "common/CustomQueryMarkup.h"
#include "common/SearchParams.h"

#include <functional>
#include <optional>
#include <vector>

class wxWindow;

struct WorkspaceServices {
    /// shortcutsearchpagesize and shortcutviewrecordofhide.
    std::function<int()> pageSize;
    std::function<int()> showHidden;
    /// Writes the built-in quick-search rows of a command type.
    std::function<void(int cmdType)> syncQuickSearchRows;
    /// The listed custom queries of a command type.
    std::function<std::vector<CustomQueryRow>(int cmdType)> customQueries;
    /// The search record of the stored query a link's tag names; none when
    /// the tag names no stored query.
    std::function<std::optional<TradeSearchParam>(const std::wstring& tag)> tradeCustomQuery;
    std::function<std::optional<PrintExpressSearchParam>(const std::wstring& tag)> printCustomQuery;
    /// Runs the custom-query manager of a command type modally.
    std::function<void(wxWindow* parent, int cmdType)> manageCustomQueries;
    /// Runs the quick-search manager of a command type modally; true when
    /// the pane must reload its links.
    std::function<bool(wxWindow* parent, int cmdType)> manageQuickSearches;
    /// Create the search forms of the trade, the waybill-printing and the
    /// package workspaces inside their "查询" pane (id CSearchShortcutPane::kFormId,
    /// initial update run); without one the workspace has no "查询" pane.
    std::function<wxWindow*(wxWindow* pane)> tradeSearchForm;
    std::function<wxWindow*(wxWindow* pane)> printSearchForm;
    std::function<wxWindow*(wxWindow* pane)> packageSearchForm;
};

/// UI thread, before the workspaces are built.
void SetWorkspaceServices(WorkspaceServices services);
const WorkspaceServices& GetWorkspaceServices();

/// The settings with their defaults when the program set none.
int SearchPageSize();
int SearchShowsHidden();
