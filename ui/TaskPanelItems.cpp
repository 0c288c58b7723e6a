#include "ui/TaskPanelItems.h"

#include <wx/dc.h>
#include <wx/settings.h>

void CTaskPanelSeparatorItem::Draw(wxDC& dc, const wxRect& rect) const
{
    wxRect line = rect;
    line.Deflate(0, 1);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    dc.SetPen(wxPen(shadow));
    dc.DrawLine(line.GetLeft(), line.GetTop(), line.GetRight(), line.GetTop());
    dc.DrawLine(line.GetLeft(), line.GetTop(), line.GetLeft(), line.GetBottom());
    dc.SetPen(wxPen(highlight));
    dc.DrawLine(line.GetLeft(), line.GetBottom(), line.GetRight() + 1, line.GetBottom());
    dc.DrawLine(line.GetRight(), line.GetTop(), line.GetRight(), line.GetBottom());
}

bool CTaskPanelButtonItem::Create(CDTaskPanelGroup* group, const wxString& caption,
                                  const wxRect& rect, int id)
{
    if (!wxButton::Create(group->Panel(), id, caption, rect.GetPosition(), rect.GetSize()))
        return false;
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_controlItem = group->AddControlItem(this, id);
    Bind(wxEVT_LEFT_DOWN, &CTaskPanelButtonItem::OnLeftDown, this);
    return true;
}

void CTaskPanelButtonItem::OnLeftDown(wxMouseEvent&)
{
    m_controlItem->Group()->Panel()->NotifyItemClicked(m_controlItem);
}

bool CTaskPanelEditItem::Create(CDTaskPanelGroup* group, const wxRect& rect, int id, long style)
{
    if (!wxTextCtrl::Create(group->Panel(), id, wxEmptyString, rect.GetPosition(), rect.GetSize(),
                            style | wxBORDER_SUNKEN))
        return false;
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_controlItem = group->AddControlItem(this, id);
    Bind(wxEVT_KEY_DOWN, &CTaskPanelEditItem::OnKeyDown, this);
    return true;
}

void CTaskPanelEditItem::OnKeyDown(wxKeyEvent& event)
{
    // The panel's own key handling would take these; the edit box keeps them.
    // (Selecting all leaves the caret at the end, in view.)
    if (!event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
    case 'A':
        SetSelection(-1, -1);
        break;
    case 'C':
        Copy();
        break;
    case 'V':
        Paste();
        break;
    case 'X':
        Cut();
        break;
    case 'Z':
        Undo();
        break;
    default:
        event.Skip();
    }
}
