/*
 * Stores a column index directly in an entry's client data pointer, so nothing is allocated or
 * freed for it.
 */
#include "shipping/ui/FileColumnChoice.h"

#include <cstdint>

void AppendFileColumn(wxChoice* choice, const wxString& title, int column)
{
    choice->Append(title, reinterpret_cast<void*>(static_cast<std::intptr_t>(column)));
}

int ChosenFileColumn(const wxChoice* choice)
{
    const int selection = choice->GetSelection();
    if (selection == wxNOT_FOUND)
        return -1;
    // Going through intptr_t both ways keeps the sign, so -1 comes back as -1.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(choice->GetClientData(selection)));
}
