#pragma once

// Drop-down list entries that carry a number (a column index, a flag), as
// the item data of the original combo boxes.

#include <cstdint>
#include <wx/choice.h>

inline void AppendWithData(wxChoice* list, const wxString& text, int data)
{
    list->Append(text, reinterpret_cast<void*>(static_cast<intptr_t>(data)));
}

/// The number of the entry at index.
inline int ItemData(const wxChoice* list, unsigned index)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(list->GetClientData(index)));
}

/// The selected entry's number; fallback when nothing is selected.
inline int SelectedData(const wxChoice* list, int fallback = -1)
{
    const int selection = list->GetSelection();
    if (selection == wxNOT_FOUND)
        return fallback;
    return ItemData(list, static_cast<unsigned>(selection));
}
