/*
 * Measures and paints one line of link text; a new caption repaints the item at once, while the
 * setters for colour, font and selection only store their value until the next drawing.
 */
#include "ui/TaskPanelLinkItem.h"

#include <wx/dc.h>
#include <wx/settings.h>

CTaskPanelLinkItem::CTaskPanelLinkItem(int id, wxString text, wxString tooltip)
    : m_text(std::move(text)), m_tooltip(std::move(tooltip)),
      m_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_HOTLIGHT)),
      m_font(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT))
{
    SetID(id);
}

int CTaskPanelLinkItem::GetHeight(int) const
{
    wxFont font = m_font;
    // A font 12 pixels high gives 18; 20 is used when the font reports no pixel height.
    return font.GetPixelSize().y > 0 ? font.GetPixelSize().y + 6 : 20;
}

void CTaskPanelLinkItem::Draw(wxDC& dc, const wxRect& rect) const
{
    dc.SetFont(m_font);
    dc.SetTextForeground(m_colour);
    // The highlight is filled before the text is drawn, or it would cover it.
    if (m_selected) {
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
    }
    const int textHeight = dc.GetCharHeight();
    dc.DrawText(m_text, rect.x + 2, rect.y + (rect.height - textHeight) / 2);
}

void CTaskPanelLinkItem::SetCaption(const wxString& text)
{
    m_text = text;
    RedrawPanel();
}

void CTaskPanelLinkItem::RedrawPanel() const
{
    if (Group() != nullptr)
        Group()->Panel()->RefreshRect(Rect());
}
