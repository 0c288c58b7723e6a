#pragma once

// The option groups of a search form that open and close: collapsible panes
// whose caption tells their state ("其他选项 <<" open, "其他选项 >>" closed),
// kept in the profile store under a key each. A missing entry reads as
// closed; the form writes the states back when it goes. UI thread only.

#include <vector>
#include <wx/string.h>

class wxCollapsiblePane;
class wxWindow;

struct SearchPaneGroup {
    int id;
    wxString profileKey;
    wxString openCaption;
    wxString closedCaption;
};

class CSearchPaneGroups {
public:
    /// Creates the group's pane on the form, open.
    wxCollapsiblePane* Add(wxWindow* form, SearchPaneGroup group);
    /// The group's pane, or null.
    wxCollapsiblePane* Find(int id) const;
    /// Opens or closes the group's pane if it is not so already; false when
    /// the id names no group.
    bool SetExpanded(int id, bool expanded);
    /// Gives the group's pane the caption of its state; false when the id
    /// names no group.
    bool UpdateCaption(int id);
    /// The stored state of a group.
    bool StoredExpanded(int id) const;
    /// The groups' ids in the order they were added.
    std::vector<int> Ids() const;
    /// Writes every group's state.
    void Save() const;

private:
    struct Entry {
        SearchPaneGroup group;
        wxCollapsiblePane* pane;
    };
    const Entry* EntryOf(int id) const;

    std::vector<Entry> m_entries;
};
