#include "ui/GridCellButton.h"

#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace {

// The cell margin of the grid the designer's cells came from.
constexpr int kCellMargin = 3;

PixelRect ToPixelRect(const wxRect& r)
{
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

wxRect ToWx(const PixelRect& r)
{
    return {r.left, r.top, r.Width(), r.Height()};
}

} // namespace

CGridCellButton::CGridCellButton()
{
    int side = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y);
    m_geometry = {side > 0 ? side : 16, kCellMargin};
}

wxRect CGridCellButton::GetButtonRect(const wxRect& cell) const
{
    return ToWx(m_geometry.ButtonRect(ToPixelRect(cell)));
}

wxRect CGridCellButton::GetTextRect(const wxRect& cell) const
{
    return ToWx(m_geometry.TextRect(ToPixelRect(cell)));
}

wxSize CGridCellButton::GetTextExtent(const wxSize& text) const
{
    wxSize size = text;
    m_geometry.WidenExtent(size.x, size.y);
    return size;
}

void CGridCellButton::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                           int row, int col, bool isSelected)
{
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected); // background
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    int hAlign = wxALIGN_LEFT, vAlign = wxALIGN_CENTRE;
    attr.GetAlignment(&hAlign, &vAlign);
    grid.DrawTextRectangle(dc, grid.GetCellValue(row, col), GetTextRect(rect), hAlign, vAlign);

    m_lastRect = rect;
    wxRect button = GetButtonRect(rect);
    int flags = 0;
    if (m_pressed) {
        button.Offset(1, 2);
        flags = wxCONTROL_PRESSED;
        m_pressed = false;
    }
    wxRendererNative::Get().DrawPushButton(grid.GetGridWindow(), dc, button, flags);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    dc.DrawLabel("+", button, wxALIGN_CENTRE);
}

wxSize CGridCellButton::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col)
{
    return GetTextExtent(wxGridCellStringRenderer::GetBestSize(grid, attr, dc, row, col));
}

bool CGridCellButton::OnClick(wxGrid& grid, int row, int col, const wxPoint& point)
{
    wxRect cell = grid.CellToRect(row, col);
    m_pressed = m_geometry.PressesButton(grid.IsEditable(), grid.IsReadOnly(row, col), point.x,
                                         point.y, ToPixelRect(cell));
    if (m_pressed)
        grid.RefreshBlock(row, col, row, col);
    return m_pressed;
}
