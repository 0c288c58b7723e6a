/*
 * Stacks panes in one vertical sizer and passes their search messages to a target window. AddPane,
 * SelectPane and SetHeader all end in LayoutPanes, which rebuilds the sizer from the stored
 * header, panes, buttons and selection. A pane sends search messages through SendSearchRecord to
 * the bar's target, and tree events to the subclass's OnNotify. Create a pane before AddPane,
 * which reads its caption for the button.
 */
#include "ui/DShortcutBar.h"

#include "common/WindowMessages.h"
#include "ui/WindowCall.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

CDShortcutBar::CDShortcutBar(wxWindow* parent, wxWindowID id) : wxPanel(parent, id)
{
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

void CDShortcutBar::AddPane(CDShortcutBarPane* pane)
{
    m_panes.push_back(pane);
    auto* button = new wxButton(this, wxID_ANY, pane->Caption());
    button->Bind(wxEVT_BUTTON, [this, pane](wxCommandEvent&) { SelectPane(pane); });
    m_buttons.push_back(button);
    if (m_selected == nullptr)
        m_selected = pane;
    LayoutPanes();
}

void CDShortcutBar::SelectPane(CDShortcutBarPane* pane)
{
    m_selected = pane;
    LayoutPanes();
}

void CDShortcutBar::SetHeader(wxWindow* header)
{
    m_header = header;
    LayoutPanes();
}

void CDShortcutBar::LayoutPanes()
{
    wxSizer* sizer = GetSizer();
    // False drops the sizer's entries but keeps the windows alive, so they can be added again
    // below.
    sizer->Clear(false);
    if (m_header)
        sizer->Add(m_header, 0, wxEXPAND);
    // With a header and three panes, the sizer ends up with five entries: header, selected pane,
    // three buttons.
    for (CDShortcutBarPane* pane : m_panes) {
        pane->Show(pane == m_selected);
        if (pane == m_selected)
            sizer->Add(pane, 1, wxEXPAND);
    }
    for (wxWindow* button : m_buttons)
        sizer->Add(button, 0, wxEXPAND);
    Layout();
}

bool CDShortcutBarPane::Create(CDShortcutBar* bar, const wxString& caption)
{
    if (bar == nullptr || !wxPanel::Create(bar, wxID_ANY))
        return false;
    m_caption = caption;
    Bind(DAX_EVT_WINDOW_MESSAGE, &CDShortcutBarPane::OnWindowMessage, this);
    // Tree events are command events and climb the parent chain, so binding here also catches
    // trees nested deeper in the pane.
    Bind(wxEVT_TREE_SEL_CHANGED, &CDShortcutBarPane::OnTreeEvent, this);
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &CDShortcutBarPane::OnTreeEvent, this);
    return true;
}

CDShortcutBar* CDShortcutBarPane::GetShortcutBar() const
{
    return dynamic_cast<CDShortcutBar*>(GetParent());
}

bool CDShortcutBarPane::SendSearchRecord(std::uintptr_t record, std::intptr_t lParam) const
{
    CDShortcutBar* bar = GetShortcutBar();
    // The bar holds its target weakly, so a destroyed target reads as null here.
    wxWindow* target = bar ? bar->GetTargetWnd() : nullptr;
    if (target == nullptr)
        return false;
    CWindowMessageEvent message(WindowMessage::SearchRecord, record, lParam);
    DeliverWindowMessage(*target, message);
    return true;
}

void CDShortcutBarPane::OnWindowMessage(CWindowMessageEvent& event)
{
    if (event.Message() != WindowMessage::SearchRecord) {
        event.Skip();
        return;
    }
    // Handled whether or not a target takes it: the record is the sender's
    // and must not travel further.
    SendSearchRecord(event.WParam(), event.LParam());
    event.SetResult(0);
}

void CDShortcutBarPane::OnTreeEvent(wxTreeEvent& event)
{
    if (event.GetEventObject() == nullptr) {
        event.Skip();
        return;
    }
    OnNotify(event);
}
