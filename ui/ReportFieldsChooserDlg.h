#pragma once

// The grid's floating field chooser (dialog 320, "选择显示字段"): lists the
// hidden columns; a double click on one shows it again, and so does dragging
// it onto the grid's header, where it lands at the drop point.

#include <vector>
#include <wx/dialog.h>
#include <wx/gdicmn.h>

class CDReportCtrlBase;
class wxButton;
class wxListBox;

class CReportFieldsChooserDlg : public wxDialog {
public:
    static constexpr int kIdDialog = 320;
    static constexpr int kIdDefaultFields = 1024;
    static constexpr int kIdList = 1025;

    explicit CReportFieldsChooserDlg(CDReportCtrlBase* grid);

    /// Re-reads the hidden columns.
    void RefreshList();
    wxListBox* GetList() const { return m_list; }
    /// Column numbers of the list entries, in list order.
    const std::vector<int>& GetListedColumns() const { return m_columns; }
    /// Shows the column of a list entry again (what a double click does).
    void ShowListedColumn(int entry);
    /// Drops the column of a list entry at a screen point (onto the header).
    void DropListedColumn(int entry, const wxPoint& screenPoint);

private:
    void OnSize(wxSizeEvent& event);
    void OnListLeftDown(wxMouseEvent& event);
    void OnListMotion(wxMouseEvent& event);
    void OnListLeftUp(wxMouseEvent& event);
    void EndDrag();

    CDReportCtrlBase* m_grid;
    wxButton* m_defaultFields;
    wxListBox* m_list;
    std::vector<int> m_columns;
    int m_pressedEntry = -1;
    wxPoint m_pressPoint;
    bool m_dragging = false;
};
