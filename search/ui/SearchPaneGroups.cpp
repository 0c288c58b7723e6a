/*
 * Keeps a list of collapsible panes with their captions and profile keys, and brings the form in
 * line after each change of state. A click on the arrow arrives as the pane's own change event; a
 * click elsewhere in the caption row is matched against the pane rectangles and goes through
 * SetExpanded. Both ways end in Toggled. Add the groups before calling Follow, which binds clicks
 * only on the panes already listed. StoredExpanded just reads the profile, so the caller has to
 * apply the result.
 */
#include "search/ui/SearchPaneGroups.h"

#include "ui/ProfileStore.h"

#include <wx/collpane.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

wxCollapsiblePane* CSearchPaneGroups::Add(wxWindow* form, SearchPaneGroup group)
{
    auto* pane = new wxCollapsiblePane(form, group.id, group.openCaption, wxDefaultPosition,
                                       wxDefaultSize, wxCP_NO_TLW_RESIZE);
    pane->Expand();
    // The pane is made before this line because the group's caption is moved away here. The
    // pointer is not owned: the form, as parent window, destroys the pane.
    m_entries.push_back({std::move(group), pane});
    return pane;
}

const CSearchPaneGroups::Entry* CSearchPaneGroups::EntryOf(int id) const
{
    for (const Entry& entry : m_entries)
        if (entry.group.id == id)
            return &entry;
    return nullptr;
}

wxCollapsiblePane* CSearchPaneGroups::Find(int id) const
{
    const Entry* entry = EntryOf(id);
    return entry ? entry->pane : nullptr;
}

void CSearchPaneGroups::Follow(wxScrolledWindow& form,
                               std::function<void(int id, bool expanded)> onToggled)
{
    m_form = &form;
    m_onToggled = std::move(onToggled);
    form.Bind(wxEVT_COLLAPSIBLEPANE_CHANGED,
              [this](wxCollapsiblePaneEvent& event) { Toggled(event.GetId()); });
    // GTK opens a group only on its arrow and caption text; a click on the
    // rest of the caption row opens it too. It reaches the group or the
    // form, by where GTK sends it: each is handled once.
    form.Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { OnCaptionClick(event, {}); });
    for (const Entry& entry : m_entries) {
        wxCollapsiblePane* pane = entry.pane;
        // The pane is captured by value, and its position is read at the click, since layout moves
        // it.
        pane->Bind(wxEVT_LEFT_UP, [this, pane](wxMouseEvent& event) {
            OnCaptionClick(event, pane->GetPosition());
        });
    }
}

void CSearchPaneGroups::OnCaptionClick(wxMouseEvent& event, const wxPoint& origin)
{
    event.Skip();
    // The sum is in form coordinates: a click at (10, 6) in a pane placed at (5, 40) is tested as
    // (15, 46).
    const Entry* entry = EntryInCaptionRow(origin + event.GetPosition());
    // One click seen by both pane and form carries the same timestamp, so the second pass stops
    // here and does not undo the first. A zero timestamp tells nothing and is let through.
    if (!entry || (event.GetTimestamp() != 0 && event.GetTimestamp() == m_lastCaptionClick))
        return;
    m_lastCaptionClick = event.GetTimestamp();
    SetExpanded(entry->group.id, !entry->pane->IsExpanded());
}

const CSearchPaneGroups::Entry* CSearchPaneGroups::EntryInCaptionRow(const wxPoint& point) const
{
    for (const Entry& entry : m_entries) {
        const wxCollapsiblePane* pane = entry.pane;
        // Open, GTK places the group's own window without telling wx: the
        // caption row is one line of its text.
        const int caption = pane->IsExpanded() ? pane->GetCharHeight() + 4 : pane->GetSize().y;
        // With a character height of 16, an open pane answers in its top 20 pixels only, leaving
        // clicks on its content alone.
        if (wxRect(pane->GetPosition(), wxSize(pane->GetSize().x, caption)).Contains(point))
            return &entry;
    }
    return nullptr;
}

bool CSearchPaneGroups::SetExpanded(int id, bool expanded)
{
    wxCollapsiblePane* pane = Find(id);
    if (!pane)
        return false;
    if (pane->IsExpanded() != expanded)
        pane->Collapse(!expanded);
    // Runs even when the pane already had the wanted state, so caption, callback and layout are
    // still brought up to date.
    Toggled(id);
    return true;
}

void CSearchPaneGroups::Toggled(int id)
{
    const Entry* entry = EntryOf(id);
    if (!entry)
        return;
    const bool expanded = entry->pane->IsExpanded();
    entry->pane->SetLabel(expanded ? entry->group.openCaption : entry->group.closedCaption);
    if (m_onToggled)
        m_onToggled(id, expanded);
    // The form is null until Follow; before that only the pane and its caption change.
    if (m_form) {
        m_form->GetSizer()->Layout();
        m_form->FitInside();
        m_form->Refresh();
    }
}

bool CSearchPaneGroups::StoredExpanded(int id) const
{
    const Entry* entry = EntryOf(id);
    return entry && ReadProfileInt(entry->group.profileKey, 0) != 0;
}

std::vector<int> CSearchPaneGroups::Ids() const
{
    std::vector<int> ids;
    for (const Entry& entry : m_entries)
        ids.push_back(entry.group.id);
    return ids;
}

void CSearchPaneGroups::Save() const
{
    for (const Entry& entry : m_entries)
        WriteProfileInt(entry.group.profileKey, entry.pane->IsExpanded() ? 1 : 0);
}
