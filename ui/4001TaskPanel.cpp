/*
 * Passes text changes of one edit box on to the owner window.
 */
#include "ui/4001TaskPanel.h"

#include "common/WindowMessages.h"
#include "ui/WindowCall.h"

C4001TaskPanel::C4001TaskPanel(wxWindow* parent, wxWindowID id, long style)
    : CDTaskPanel(parent, id, style)
{
    Bind(wxEVT_TEXT, &C4001TaskPanel::OnEditChanged, this, kEditId);
}

void C4001TaskPanel::OnEditChanged(wxCommandEvent& event)
{
    // Comes before the owner test, so other handlers see the event either way.
    event.Skip();
    if (!m_owner)
        return;
    CWindowMessageEvent changed(WindowMessage::TaskPanelEditChanged);
    DeliverWindowMessage(*m_owner, changed);
}
