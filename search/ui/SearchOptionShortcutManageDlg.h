#pragma once

// CSearchOptionShortcutManageDlg ("修改快捷查询菜单"): which quick searches
// of one command type a navigation pane shows, under which name and in which
// order. Every change is written at once; the opener reloads its links when
// GetChanged() is set. A write that fails is told and the rows are shown as
// stored. UI thread only.

#include "search/QuickSearchShortcutStore.h"
#include "ui/ResizeDialog.h"

#include <functional>
#include <vector>

class CSQLite3DBEx;
class wxDataViewEvent;
class wxDataViewListCtrl;

class CSearchOptionShortcutManageDlg : public CResizeDialog {
public:
    enum ControlId { kGridId = 1220, kHintId = 1221 };
    /// Columns of the grid.
    enum Column { ShowColumn, NameColumn, CaptionColumn, PositionColumn, DescColumn };

    using MessageFunction =
        std::function<int(const wxString& message, const wxString& caption, long style)>;

    /// db: the trade database, open.
    CSearchOptionShortcutManageDlg(int cmdType, wxWindow* parent, CSQLite3DBEx& db);

    void SetMessageFunction(MessageFunction function) { m_message = std::move(function); }
    bool GetChanged() const { return m_changed; }
    wxDataViewListCtrl* Grid() const { return m_grid; }
    const std::vector<QuickSearchShortcutRow>& Rows() const { return m_rows; }

    /// The up and down buttons of a row.
    void MoveRow(int row, int step);

protected:
    void OnInitDialog() override;

private:
    void LoadRows();
    void FillGrid(int selected);
    void OnValueChanged(wxDataViewEvent& event);
    void ToldFailure();

    int m_cmdType;
    CSQLite3DBEx& m_db;
    MessageFunction m_message;
    wxDataViewListCtrl* m_grid = nullptr;
    std::vector<QuickSearchShortcutRow> m_rows;
    bool m_changed = false;
    bool m_filling = false;
};
