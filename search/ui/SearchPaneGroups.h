#pragma once

// The option groups of a search form that open and close: collapsible panes
// whose caption tells their state ("其他选项 <<" open, "其他选项 >>" closed),
// kept in the profile store under a key each. A missing entry reads as
// closed; the form writes the states back when it goes. After every opening
// or closing the form is laid out again. UI thread only.

#include <functional>
#include <vector>
#include <wx/string.h>

class wxCollapsiblePane;
class wxMouseEvent;
class wxPoint;
class wxScrolledWindow;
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
    /// Follows the user's opening and closing of the form's groups: the
    /// caption, then onToggled, then the form's layout.
    void Follow(wxScrolledWindow& form, std::function<void(int id, bool expanded)> onToggled);
    /// Opens or closes the group, then does what a user's toggle does;
    /// false when the id names no group.
    bool SetExpanded(int id, bool expanded);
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
    void Toggled(int id);
    const Entry* EntryInCaptionRow(const wxPoint& point) const;
    /// origin: where the window the click reached sits on the form.
    void OnCaptionClick(wxMouseEvent& event, const wxPoint& origin);

    std::vector<Entry> m_entries;
    wxScrolledWindow* m_form = nullptr;
    std::function<void(int id, bool expanded)> m_onToggled;
    long m_lastCaptionClick = 0;
};
