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
}

bool CSearchPaneGroups::SetExpanded(int id, bool expanded)
{
    wxCollapsiblePane* pane = Find(id);
    if (!pane)
        return false;
    if (pane->IsExpanded() != expanded)
        pane->Collapse(!expanded);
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
