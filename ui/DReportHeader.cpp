/*
 * Draws the caption strip and the grouping strip above a report grid and turns mouse input on them
 * into calls on the grid. Neither window stores column data: the visible columns, their widths and
 * the sort and group orders are read from the grid at each paint or hit test. A press on the
 * header starts either a resize or a possible click, recorded in m_resizing or m_pressed, under
 * mouse capture. The release then ends the resize, drops the dragged column or sorts, and resets
 * that state.
 */
#include "ui/DReportHeader.h"

#include "ui/DReportCtrlBase.h"
#include "ui/DReportRows.h"

#include <algorithm>
#include <utility>
#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace {

// A border can be grabbed from 3 pixels either side: with a right edge at x 100, a press from 97
// to 103 starts a resize.
constexpr int kBorderReach = 3;
// A release up to 3 pixels from the press still counts as a click; from 4 pixels on it is a drag.
constexpr int kDragThreshold = 3;

} // namespace

CDReportHeader::CDReportHeader(CDReportCtrlBase* grid)
    : wxWindow(grid, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), m_grid(grid)
{
    // wxAutoBufferedPaintDC requires this style, which leaves the background to OnPaint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(-1, GetCharHeight() + 10));
    Bind(wxEVT_PAINT, &CDReportHeader::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CDReportHeader::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CDReportHeader::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CDReportHeader::OnMotion, this);
    Bind(wxEVT_CONTEXT_MENU, &CDReportHeader::OnContextMenu, this);
    // wxWidgets expects a window that captures the mouse to handle losing it. With both states
    // reset, a release that arrives later does nothing.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_resizing = -1;
        m_pressed = -1;
    });
}

CDReportHeader::~CDReportHeader()
{
    // A window must not be destroyed while it still holds the capture.
    if (HasCapture())
        ReleaseMouse();
}

void CDReportHeader::StartCapture()
{
    // wxWidgets asserts when a window captures the mouse twice.
    if (!HasCapture())
        CaptureMouse();
}

int CDReportHeader::HitTestColumn(int x) const
{
    return m_grid->GetRowsWindow() ? m_grid->GetRowsWindow()->HitTestColumn(x) : -1;
}

size_t CDReportHeader::VisiblePosition(int columnIndex) const
{
    // Widths are stored by visible position, not by column number, hence this lookup. A column
    // that is not visible yields the size of the list, which is no valid index, so callers pass
    // visible columns only.
    const std::vector<int>& visible = m_grid->GetVisibleColumns();
    return size_t(std::find(visible.begin(), visible.end(), columnIndex) - visible.begin());
}

int CDReportHeader::BorderAt(int x) const
{
    const std::vector<int>& visible = m_grid->GetVisibleColumns();
    const std::vector<int>& widths = m_grid->GetColumnWidths();
    // Starting at minus the scroll offset puts the borders in window coordinates: with an offset
    // of 50 and widths 80 and 60, they lie at 30 and 90.
    int right = -m_grid->GetRowsWindow()->GetHorizontalOffset();
    for (size_t i = 0; i < visible.size() && i < widths.size(); ++i) {
        right += widths[i];
        if (std::abs(x - right) <= kBorderReach)
            return visible[i];
    }
    return -1;
}

void CDReportHeader::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetFont(GetFont());
    const CReportGridCore& core = m_grid->GetCore();
    const wxSize client = GetClientSize();
    const std::vector<int>& visible = m_grid->GetVisibleColumns();
    const std::vector<int>& widths = m_grid->GetColumnWidths();
    int x = -m_grid->GetRowsWindow()->GetHorizontalOffset();
    for (size_t i = 0; i < visible.size() && i < widths.size(); ++i) {
        const CDReportColumn* column = core.GetColumn(visible[i]);
        wxRect rect(x, 0, widths[i], client.y);
        // The position advances before the visibility tests, so a column skipped on the left still
        // takes up its width.
        x += widths[i];
        if (rect.GetRight() < 0)
            continue;
        if (rect.x > client.x)
            break;
        wxHeaderButtonParams params;
        params.m_labelText = wxString(column->GetCaption());
        wxHeaderSortIconType sort = wxHDR_SORT_ICON_NONE;
        for (const ReportOrderEntry& entry : core.SortOrder())
            if (entry.column == column)
                sort = entry.ascending ? wxHDR_SORT_ICON_UP : wxHDR_SORT_ICON_DOWN;
        wxRendererNative::Get().DrawHeaderButton(this, dc, rect, 0, sort, &params);
    }
}

void CDReportHeader::OnLeftDown(wxMouseEvent& event)
{
    const int x = event.GetX();
    // The border is tested before the column, because its reach overlaps the columns on both
    // sides; the other way round most resizes would start as clicks.
    int border = BorderAt(x);
    if (border >= 0) {
        m_resizing = border;
        m_resizeStartX = x;
        m_resizeStartWidth = m_grid->GetColumnWidths()[VisiblePosition(border)];
        StartCapture();
        return;
    }
    int number = HitTestColumn(x);
    if (number < 0)
        return;
    const CDReportColumn* column = m_grid->GetCore().GetColumn(number);
    // Pressing on the tick column ticks every row; it never unticks.
    if (m_grid->IsOwnHeaderInstalled() && column->m_tickColumn)
        m_grid->CheckAllRows(kTickAll);
    m_pressed = number;
    m_resizeStartX = x;
    StartCapture(); // a drag may end over the group box or the field chooser
}

void CDReportHeader::OnLeftUp(wxMouseEvent& event)
{
    if (m_resizing >= 0) {
        if (HasCapture())
            ReleaseMouse();
        m_resizing = -1;
        return;
    }
    if (HasCapture())
        ReleaseMouse();
    // The press is cleared before the grid is called, so no path below leaves it set.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed < 0)
        return;
    if (std::abs(event.GetX() - m_resizeStartX) > kDragThreshold) {
        m_grid->DropHeaderColumn(pressed, ClientToScreen(event.GetPosition()));
        return;
    }
    // A click must end on the column it began on: a press at a column's edge that slips 2 pixels
    // into the next one sorts nothing.
    if (HitTestColumn(event.GetX()) == pressed) {
        m_grid->GetCore().SortByColumn(m_grid->GetCore().GetColumn(pressed));
        m_grid->Populate();
        Refresh();
    }
}

void CDReportHeader::OnMotion(wxMouseEvent& event)
{
    if (m_resizing >= 0 && event.LeftIsDown()) {
        // The width is worked out from the values at the press, so rounding or missed moves do not
        // add up. A column 100 wide pressed at x 200 becomes 80 at x 180, and stops at 8 however
        // far left the mouse goes.
        int width = std::max(8, m_resizeStartWidth + event.GetX() - m_resizeStartX);
        m_grid->ResizeColumn(m_resizing, width);
        return;
    }
    SetCursor(BorderAt(event.GetX()) >= 0 ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
    int number = HitTestColumn(event.GetX());
    const CDReportColumn* column = number >= 0 ? m_grid->GetCore().GetColumn(number) : nullptr;
    if (column && column->IsSortable() && !column->GetCaption().empty())
        SetToolTip(m_grid->GetSortTooltipPrefix() + wxString(column->GetCaption()));
    else
        UnsetToolTip();
}

void CDReportHeader::OnContextMenu(wxContextMenuEvent& event)
{
    if (!m_grid->IsOwnHeaderInstalled())
        return;
    // A menu asked for by keyboard carries no position; it then opens at the header's left corner
    // for the column there.
    wxPoint point = event.GetPosition() == wxDefaultPosition ? wxPoint(0, 0)
                                                             : ScreenToClient(event.GetPosition());
    int number = HitTestColumn(point.x);
    if (number >= 0)
        m_grid->ShowHeaderMenu(point, number);
}

CDReportGroupBox::CDReportGroupBox(CDReportCtrlBase* grid)
    : wxWindow(grid, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), m_grid(grid)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(-1, GetCharHeight() + 16));
    Bind(wxEVT_PAINT, &CDReportGroupBox::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &CDReportGroupBox::OnLeftUp, this);
}

wxRect CDReportGroupBox::EntryRect(int position) const
{
    const int height = GetCharHeight() + 8;
    // Entries are 104 wide on a 110 pitch: the first covers x 6 to 109, the second starts at 116.
    // A click in the gap between them hits none.
    return wxRect(6 + position * 110, 4, 104, height);
}

int CDReportGroupBox::HitTestEntry(const wxPoint& point) const
{
    const int count = int(m_grid->GetCore().GroupOrder().size());
    for (int i = 0; i < count; ++i)
        if (EntryRect(i).Contains(point))
            return i;
    return -1;
}

void CDReportGroupBox::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(200, 208, 222)));
    dc.Clear();
    dc.SetFont(GetFont());
    const auto& order = m_grid->GetCore().GroupOrder();
    if (order.empty()) {
        dc.SetTextForeground(wxColour(90, 90, 90));
        dc.DrawText(m_grid->GetGroupBoxHint(), 8, (GetClientSize().y - dc.GetCharHeight()) / 2);
        return;
    }
    for (size_t i = 0; i < order.size(); ++i) {
        wxHeaderButtonParams params;
        params.m_labelText = wxString(order[i].column->GetCaption());
        wxRendererNative::Get().DrawHeaderButton(
            this, dc, EntryRect(int(i)), 0,
            order[i].ascending ? wxHDR_SORT_ICON_UP : wxHDR_SORT_ICON_DOWN, &params);
    }
}

void CDReportGroupBox::OnLeftUp(wxMouseEvent& event)
{
    int position = HitTestEntry(event.GetPosition());
    if (position < 0)
        return;
    const CReportGridCore& core = m_grid->GetCore();
    // The entry is a position in the grouping order, while the grid wants a column number, so it
    // is translated by way of the column.
    m_grid->RemoveGroupColumn(core.IndexOfColumn(core.GroupOrder()[position].column));
    Refresh();
}
