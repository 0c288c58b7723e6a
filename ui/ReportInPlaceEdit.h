#pragma once

// The in-place editor of a grid's editable text cells: a text box over the
// cell, holding the item's value. Enter or leaving the box stores the text
// in the item, Escape drops it; a stored text that differs from the old one
// is reported to the grid's owner (DAX_EVT_REPORT_VALUECHANGED, sent
// synchronously: GetInt() the record's item index, GetString() the new text,
// GetClientData() the record). UI thread only.

#include <wx/textctrl.h>
#include <wx/weakref.h>

class CDReportCtrlBase;
class CDReportRecordBase;
class CXTPReportRecordItemText;

class CReportInPlaceEdit {
public:
    explicit CReportInPlaceEdit(CDReportCtrlBase& grid) : m_grid(grid) {}
    ~CReportInPlaceEdit();

    /// Opens the editor on the item in a cell rectangle of the rows window.
    void Begin(wxWindow& rows, CDReportRecordBase& record, int itemIndex,
               CXTPReportRecordItemText& item, const wxRect& cell);
    /// Ends a running edit; commit stores the text.
    void End(bool commit);
    wxTextCtrl* Editor() const { return m_editor.get(); }

private:
    CDReportCtrlBase& m_grid;
    wxWeakRef<wxTextCtrl> m_editor;
    CDReportRecordBase* m_record = nullptr;
    CXTPReportRecordItemText* m_item = nullptr;
    int m_itemIndex = -1;
};
