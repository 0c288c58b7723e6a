/*
 * Paints the toast backgrounds, either as nested filled rectangles or as a gradient with an
 * outline.
 */
#include "ui/PopupTheme.h"

void CPopupThemeCodejock::DrawBackground(wxDC& dc, const wxSize& size)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(0x74, 0x74, 0x74)));
    dc.DrawRectangle(wxRect(size));
    // A 200 by 100 toast gets a 194 by 72 area at (3, 25), leaving 3 grey pixels at the sides and
    // bottom.
    wxRect inner(3, 25, size.x - 6, size.y - 28);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(inner);
    wxRect band(inner.x + 2, inner.y + 2, inner.width - 4, 30 - 4);
    dc.GradientFillLinear(band, wxColour(0xE7, 0xE7, 0xE7), *wxWHITE, wxSOUTH);
}

void CPopupThemeLibrary::DrawBackground(wxDC& dc, const wxSize& size)
{
    bool office2007 = m_theme == 2;
    wxColour top = office2007 ? wxColour(0xE3, 0xEF, 0xFF) : wxColour(0xFF, 0xFF, 0xFF);
    wxColour bottom = office2007 ? wxColour(0xAF, 0xD2, 0xFF) : wxColour(0xE9, 0xED, 0xF1);
    wxColour frame = office2007 ? wxColour(0x65, 0x8F, 0xC6) : wxColour(0xA0, 0xA0, 0xA0);
    dc.GradientFillLinear(wxRect(size), top, bottom, wxSOUTH);
    dc.SetPen(wxPen(frame));
    // Without a transparent brush the outline rectangle would cover the gradient.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(size));
}
