/*
 * Offers the grid's hidden columns in a list and gives a chosen one back to the grid, by double
 * click or by dragging. RefreshList fills the list box and m_columns together, so an entry's
 * position gives its column number. A drag runs through the list's mouse handlers: the press
 * records the entry, motion beyond a threshold captures the mouse, and the release hands the
 * column and the screen point to the grid.
 */
#include "ui/ReportFieldsChooserDlg.h"

#include "ui/DReportCtrlBase.h"

#include <cstdlib>
#include <wx/button.h>
#include <wx/listbox.h>

namespace {

// Movement must exceed this on one axis: 3 pixels still count as a click, 4 start a drag.
constexpr int kDragThreshold = 3;

} // namespace

CReportFieldsChooserDlg::CReportFieldsChooserDlg(CDReportCtrlBase* grid)
    : wxDialog(grid, kIdDialog, wxString::FromUTF8("选择显示字段"), wxDefaultPosition,
               wxSize(150, 400), wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER),
      m_grid(grid)
{
    // Which columns count as the defaults is not settled: the button does nothing.
    m_defaultFields = new wxButton(this, kIdDefaultFields, wxString::FromUTF8("显示默认字段"));
    m_list = new wxListBox(this, kIdList);
    m_list->Bind(wxEVT_LISTBOX_DCLICK,
                 [this](wxCommandEvent& event) { ShowListedColumn(event.GetSelection()); });
    m_list->Bind(wxEVT_LEFT_DOWN, &CReportFieldsChooserDlg::OnListLeftDown, this);
    m_list->Bind(wxEVT_MOTION, &CReportFieldsChooserDlg::OnListMotion, this);
    m_list->Bind(wxEVT_LEFT_UP, &CReportFieldsChooserDlg::OnListLeftUp, this);
    // The capture is already gone here, so the drag state is reset directly, without EndDrag's
    // ReleaseMouse.
    m_list->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_dragging = false;
        m_pressedEntry = -1;
        m_list->SetCursor(wxNullCursor);
    });
    Bind(wxEVT_SIZE, &CReportFieldsChooserDlg::OnSize, this);
    // Closing only hides the dialog, so the object and its list remain usable.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
    SetSize(150, 400);
    RefreshList();
}

void CReportFieldsChooserDlg::RefreshList()
{
    const CReportGridCore& core = m_grid->GetCore();
    m_columns.clear();
    wxArrayString captions;
    for (int i = 0; i < core.GetColumnCount(); ++i) {
        const CDReportColumn* column = core.GetColumn(i);
        if (column->IsVisible() || column->GetCaption().empty() || !column->IsShownInFieldChooser())
            continue;
        // Pushed in step with the caption: if columns 0 and 2 are visible and 1 and 3 are listed,
        // entry 1 maps to column 3.
        m_columns.push_back(i);
        captions.Add(wxString(column->GetCaption()));
    }
    m_list->Set(captions);
}

void CReportFieldsChooserDlg::ShowListedColumn(int entry)
{
    if (entry < 0 || entry >= int(m_columns.size()))
        return;
    m_grid->SetColumnVisible(m_columns[entry], true); // refreshes this list
}

void CReportFieldsChooserDlg::DropListedColumn(int entry, const wxPoint& screenPoint)
{
    if (entry < 0 || entry >= int(m_columns.size()))
        return;
    m_grid->DropChooserColumn(m_columns[entry], screenPoint); // refreshes this list
}

void CReportFieldsChooserDlg::OnListLeftDown(wxMouseEvent& event)
{
    // A press below the last entry gives wxNOT_FOUND (-1), which keeps OnListMotion from starting
    // a drag.
    m_pressedEntry = m_list->HitTest(event.GetPosition());
    m_pressPoint = event.GetPosition();
    event.Skip(); // the list still selects the entry
}

void CReportFieldsChooserDlg::OnListMotion(wxMouseEvent& event)
{
    event.Skip();
    if (m_dragging || m_pressedEntry < 0 || !event.LeftIsDown())
        return;
    const wxPoint moved = event.GetPosition() - m_pressPoint;
    if (std::abs(moved.x) <= kDragThreshold && std::abs(moved.y) <= kDragThreshold)
        return;
    // Captured, the list keeps the mouse while it travels to the header.
    m_dragging = true;
    m_list->SetCursor(wxCursor(wxCURSOR_HAND));
    if (!m_list->HasCapture())
        m_list->CaptureMouse();
}

void CReportFieldsChooserDlg::OnListLeftUp(wxMouseEvent& event)
{
    // EndDrag resets both members, so they are copied first. It also frees the mouse before the
    // drop changes the grid and this list.
    const int entry = m_pressedEntry;
    const bool dropped = m_dragging;
    EndDrag();
    if (dropped)
        DropListedColumn(entry, m_list->ClientToScreen(event.GetPosition()));
    else
        event.Skip();
}

void CReportFieldsChooserDlg::EndDrag()
{
    m_pressedEntry = -1;
    if (!m_dragging)
        return;
    m_dragging = false;
    m_list->SetCursor(wxNullCursor);
    if (m_list->HasCapture())
        m_list->ReleaseMouse();
}

void CReportFieldsChooserDlg::OnSize(wxSizeEvent& event)
{
    wxSize client = GetClientSize();
    // A client area of 150 x 400 gives a button 140 wide and a list 140 x 370 starting at y 25,
    // leaving 5 pixels at the bottom.
    m_defaultFields->SetSize(5, 5, client.x - 10, 20);
    m_list->SetSize(5, 25, client.x - 10, client.y - 30);
    event.Skip();
}
