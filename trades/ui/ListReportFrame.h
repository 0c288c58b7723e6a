#pragma once

// CListReportFrame: the frame pattern of the trade workspace's list windows
// (trade list, sub-order list, grouped sub-order list). Below the list a
// docked pane 21554 "订单信息" holds the detail view of the focused row; the
// grid's selection shows the row there (a double click also brings the pane
// up); the grid's right click opens the list's context menu, whose copy
// commands put one column of the selected rows on the clipboard. A derived
// frame gives its view, its detail view and how a key is shown there, its
// menu and which column each copy command takes. UI thread only.

#include "ui/DReportFrameBase.h"

#include <memory>
#include <string>
#include <vector>
#include <wx/aui/framemanager.h>

class wxMenu;

/// An entry of a list's context menu; command 0 is a separator.
struct ListMenuItem {
    int command;
    const wchar_t* caption;
};

/// The context-menu commands the lists share.
namespace ListMenuCommand {
inline constexpr int TickSelected = 32872;
inline constexpr int CopyTids = 32871;
inline constexpr int CopyOids = 32870;
inline constexpr int CopyOuterIids = 32874;
inline constexpr int CopyNumIids = 32876;
} // namespace ListMenuCommand

class CListReportFrame : public CDReportFrameBase {
public:
    static constexpr int kDetailPaneId = 21554;

    ~CListReportFrame() override;

    /// The base frame, then the docked detail pane with the detail view.
    bool CreateFrame(wxWindow* parent, wxWindowID id) override;

    wxWindow* GetDetailWindow() const { return m_detail; }
    bool IsDetailPaneShown();
    wxAuiManager& GetPaneManager() { return m_panes; }

    /// The grid's selection changed (0x3333): shows the key's row in the pane.
    void OnRowSelected(const std::wstring& key);
    /// A row was double-clicked (0x3332): as a selection, then shows and
    /// activates the pane, also when it was closed.
    void OnRowActivated(const std::wstring& key);

    /// The context menu, built from ContextMenuItems.
    std::unique_ptr<wxMenu> BuildContextMenu() const;
    /// The grid's right click at a point of the grid: the menu, then its command.
    void OnGridContextMenu(int x, int y);
    /// Runs a command of the context menu; false for another command. A
    /// list whose commands read more than its cells adds its own.
    virtual bool RunContextCommand(int command);
    /// Copies the column's text over the selected rows; the text copied
    /// (empty: nothing was, the clipboard is left as it was).
    std::wstring CopySelectedColumn(int columnId);

protected:
    /// The detail pane's caption.
    virtual wxString DetailPaneCaption() const;
    /// Creates the detail view (parent: the frame's pane host); null: no pane.
    virtual wxWindow* CreateDetailView(wxWindow* parent) = 0;
    /// Points the detail view at the row of the key.
    virtual void ShowDetail(const std::wstring& key) = 0;
    virtual std::vector<ListMenuItem> ContextMenuItems() const = 0;
    /// The column id a copy command takes; 0 for another command.
    virtual int CopyColumnOfCommand(int command) const = 0;
    /// The list's own view, not yet created.
    virtual CDReportDBViewBase* NewReportView() = 0;

    /// Creates NewReportView and hooks the grid's right click to the menu.
    CDReportDBViewBase* CreateReportView(wxWindow* splitter) final;
    /// Loads the statement from the trade database (opened when needed);
    /// without a view, nothing happens. headSql: see LoadRecords.
    void LoadStatement(const std::wstring& sql, const std::wstring& headSql = {});
    /// The rows a first page larger than kHeadPageRows shows first: the
    /// statement `build` makes of the search with a page of kHeadPageRows;
    /// empty for any other page.
    template <class Search, class Build>
    static std::wstring HeadPageStatement(const Search& search, Build build)
    {
        if (search.pageNo > 1 || (search.pageSize >= 0 && search.pageSize <= kHeadPageRows))
            return {};
        Search head = search;
        head.pageSize = kHeadPageRows;
        return build(head);
    }
    /// What a large page shows before all its keys are collected: a
    /// screenful many times over, read in tens of milliseconds.
    static constexpr int kHeadPageRows = 2000;

private:
    void OnGridNotify(wxCommandEvent& event);

    wxAuiManager m_panes;
    wxWindow* m_paneHost = nullptr;
    wxWindow* m_detail = nullptr;
};
