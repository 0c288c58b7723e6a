/*
 * Catches Escape in the dialog's char hook, ahead of the focused control's own key handling.
 */
#include "ui/EscapeCloses.h"

#include <wx/dialog.h>

void CloseOnEscape(wxDialog& dialog, std::function<bool()> keyTaken)
{
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog, keyTaken = std::move(keyTaken)](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_ESCAPE || (keyTaken && keyTaken())) {
            event.Skip();
            return;
        }
        // EndModal may be called only while the dialog is modal.
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
        else
            dialog.Close();
    });
}
