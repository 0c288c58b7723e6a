#pragma once

// Escape for dialogs that have neither a Cancel nor an OK button for Escape to
// press (wxWidgets then ignores the key): it cancels the dialog as its close
// box does. UI thread only.

#include <functional>

class wxDialog;

/// Escape ends the dialog with wxID_CANCEL unless `keyTaken` says a control of
/// the dialog uses the key itself (an open editor).
void CloseOnEscape(wxDialog& dialog, std::function<bool()> keyTaken = {});
