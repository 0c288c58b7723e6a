#pragma once

// What the login dialogs share: the browser call they open pages with and
// their links, which the dialog opens itself rather than the control.

#include <functional>
#include <string>
#include <wx/hyperlink.h>

/// Opens a web address in the browser; false when nothing could be started.
using UrlOpener = std::function<bool(const std::string& address)>;

/// The settings' browser program, else the desktop's handler.
UrlOpener ProgramUrlOpener();

/// A link whose clicks the dialog handles; it shows url (none: a blank page).
wxHyperlinkCtrl* MakeLoginLink(wxWindow* parent, int id, const wchar_t* caption,
                               const std::string& url);
