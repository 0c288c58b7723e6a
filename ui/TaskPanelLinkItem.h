#pragma once

// A link of a task panel: one line of text in its own colour and font, with a
// tooltip, drawn by the panel; a click notifies the panel's owner. The text is
// drawn as it is, never read as markup, so names from the database cannot
// change what the panel shows.

#include "ui/DTaskPanel.h"

#include <wx/colour.h>
#include <wx/font.h>

class CTaskPanelLinkItem : public CDTaskPanelGroupItem {
public:
    CTaskPanelLinkItem(int id, wxString text, wxString tooltip);

    int GetHeight(int width) const override;
    void Draw(wxDC& dc, const wxRect& rect) const override;
    bool IsClickable() const override { return true; }
    wxString Tooltip() const override { return m_tooltip; }

    const wxString& GetCaption() const { return m_text; }
    /// Takes the new text and repaints the item.
    void SetCaption(const wxString& text);
    void SetTooltip(const wxString& tooltip) { m_tooltip = tooltip; }
    void SetTextColor(const wxColour& colour) { m_colour = colour; }
    const wxColour& GetTextColor() const { return m_colour; }
    void SetFont(const wxFont& font) { m_font = font; }
    void SetItemSelected(bool selected) { m_selected = selected; }
    bool IsItemSelected() const { return m_selected; }
    /// Repaints the item's rectangle.
    void RedrawPanel() const;

private:
    wxString m_text;
    wxString m_tooltip;
    wxColour m_colour;
    wxFont m_font;
    bool m_selected = false;
};
