/*
 * Runs one text box at a time over a grid cell and writes its result back to the item. Begin opens
 * the box and End closes it, whether the cause is Enter, Escape, lost focus or another Begin. A
 * weak reference to the box marks the running edit, and the record is told to hold its cell items
 * for as long as the edit lasts.
 */
#include "ui/ReportInPlaceEdit.h"

#include "common/ReportRecordBase.h"
#include "ui/DReportCtrlBase.h"

#include <wx/app.h>
#include <wx/textctrl.h>

wxDEFINE_EVENT(DAX_EVT_REPORT_VALUECHANGED, wxCommandEvent);

CReportInPlaceEdit::~CReportInPlaceEdit()
{
    if (m_editor)
        m_editor->Destroy();
}

void CReportInPlaceEdit::Begin(wxWindow& rows, CDReportRecordBase& record, int itemIndex,
                               CXTPReportRecordItemText& item, const wxRect& cell)
{
    // Must come before the members are overwritten: it stores the previous edit in its own item
    // and releases its record.
    End(true);
    m_record = &record;
    m_item = &item;
    m_itemIndex = itemIndex;
    // The editor works on the item across events: the record keeps it.
    record.HoldCellItems(true);
    auto* editor = new wxTextCtrl(&rows, wxID_ANY, wxString(item.GetValue()), cell.GetPosition(),
                                  cell.GetSize(), wxTE_PROCESS_ENTER | wxBORDER_SIMPLE);
    m_editor = editor;
    editor->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { End(true); });
    editor->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            End(false);
        else
            event.Skip();
    });
    // Leaving the box stores the text; the box goes after the focus event.
    editor->Bind(wxEVT_KILL_FOCUS, [this, editor](wxFocusEvent& event) {
        event.Skip();
        if (m_editor.get() == editor)
            editor->CallAfter([this, editor] {
                // Checked again because Enter, Escape or a new Begin may have ended this edit
                // before the queued call runs.
                if (m_editor.get() == editor)
                    End(true);
            });
    });
    editor->SetFocus();
    editor->SelectAll();
}

void CReportInPlaceEdit::End(bool commit)
{
    wxTextCtrl* editor = m_editor.get();
    if (!editor)
        return;
    // Cleared first, so that focus events caused by the hiding and SetFocus below find no running
    // edit and cannot end it twice.
    m_editor = nullptr;
    const std::wstring text = editor->GetValue().ToStdWstring();
    if (m_record)
        m_record->HoldCellItems(false);
    wxWindow* rows = editor->GetParent();
    // The edit may be ending inside one of the box's own handlers: it goes later.
    editor->Hide();
    wxTheApp->ScheduleForDestruction(editor);
    if (rows) {
        rows->SetFocus();
        rows->Refresh();
    }
    // Escape and unchanged text both stop here, so neither sends an event.
    if (!commit || !m_item || text == m_item->GetValue())
        return;
    m_item->SetValue(text);
    if (wxWindow* owner = m_grid.GetOwnerWindow()) {
        wxCommandEvent event(DAX_EVT_REPORT_VALUECHANGED, m_grid.GetId());
        event.SetEventObject(&m_grid);
        event.SetInt(m_itemIndex);
        event.SetString(wxString(text));
        event.SetClientData(m_record);
        owner->GetEventHandler()->ProcessEvent(event);
    }
}
