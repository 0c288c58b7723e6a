/*
 * Lets an injected function stand in for wxMessageBox, which takes the same arguments with the
 * parent last.
 */
#include "net/ui/DialogMessage.h"

#include <wx/msgdlg.h>

int ShowDialogMessage(const DialogMessageFunction& function, wxWindow* parent,
                      const wxString& message, const wxString& caption, long style)
{
    if (function)
        return function(parent, message, caption, style);
    return wxMessageBox(message, caption, style, parent);
}
