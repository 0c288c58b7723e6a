/*
 * Intercepts the mouse-down and, when a target is set, hands that window a button event made here.
 */
#include "ui/SkinButtonItem.h"

CSkinButtonItem::CSkinButtonItem(wxWindow* parent, wxWindowID id, const wxString& label,
                                 const wxPoint& pos, const wxSize& size, long style)
    : wxButton(parent, id, label, pos, size, style)
{
    Bind(wxEVT_LEFT_DOWN, &CSkinButtonItem::OnLeftDown, this);
}

void CSkinButtonItem::OnLeftDown(wxMouseEvent& event)
{
    if (!m_target) {
        event.Skip();
        return;
    }
    // Leaving the mouse event unskipped keeps the button's own handling from sending a second
    // click on release.
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    m_target->GetEventHandler()->ProcessEvent(click);
}
