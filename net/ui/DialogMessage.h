#pragma once

// The message boxes of the account dialogs go through one call, so window
// tests can answer them instead of a person.

#include <functional>
#include <wx/string.h>

class wxWindow;

/// Shows a message box; returns wxOK, wxCANCEL, ... as wxMessageBox does.
using DialogMessageFunction = std::function<int(wxWindow* parent, const wxString& message,
                                                const wxString& caption, long style)>;

/// Runs function, or wxMessageBox when it is empty.
int ShowDialogMessage(const DialogMessageFunction& function, wxWindow* parent,
                      const wxString& message, const wxString& caption, long style);
