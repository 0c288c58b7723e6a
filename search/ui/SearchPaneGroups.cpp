#include "search/ui/SearchPaneGroups.h"

#include "ui/ProfileStore.h"

#include <wx/collpane.h>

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

bool CSearchPaneGroups::SetExpanded(int id, bool expanded)
{
    wxCollapsiblePane* pane = Find(id);
    if (!pane)
        return false;
    if (pane->IsExpanded() != expanded)
        pane->Collapse(!expanded);
    return true;
}

bool CSearchPaneGroups::UpdateCaption(int id)
{
    const Entry* entry = EntryOf(id);
    if (!entry)
        return false;
    entry->pane->SetLabel(entry->pane->IsExpanded() ? entry->group.openCaption
                                                    : entry->group.closedCaption);
    return true;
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
