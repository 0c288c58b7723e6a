/*
 * Catches the show event of a dialog before its own handlers run, and returns Event_Skip on every
 * path so that normal handling goes on.
 */
#include "ui/DialogMinimumSize.h"

#include <wx/dialog.h>

int CDialogMinimumSizeFilter::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() != wxEVT_SHOW)
        return Event_Skip;
    auto* dialog = wxDynamicCast(event.GetEventObject(), wxDialog);
    if (dialog != nullptr && static_cast<wxShowEvent&>(event).IsShown() &&
        dialog->GetMinSize() == wxDefaultSize && dialog->HasFlag(wxRESIZE_BORDER))
        dialog->SetMinSize(dialog->GetSize());
    return Event_Skip;
}
