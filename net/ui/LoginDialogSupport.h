#pragma once

// What the login dialogs share: the browser call they open pages with, the
// clipboard they paste codes from, and their links, which the dialog opens
// itself rather than the control.

#include <functional>
#include <optional>
#include <string>
#include <wx/hyperlink.h>

/// Opens a web address in the browser; false when nothing could be started.
using UrlOpener = std::function<bool(const std::string& address)>;

/// The settings' browser program, else the desktop's handler.
UrlOpener ProgramUrlOpener();

/// A link whose clicks the dialog handles; it shows url (none: a blank page).
wxHyperlinkCtrl* MakeLoginLink(wxWindow* parent, int id, const wchar_t* caption,
                               const std::string& url);

/// Plain text to and from the clipboard.
struct TextClipboard {
    /// The clipboard's text; none when it cannot be opened or holds none.
    std::function<std::optional<wxString>()> read;
    /// False when the clipboard cannot be opened.
    std::function<bool(const wxString& text)> write;
};

/// The desktop's clipboard.
TextClipboard SystemTextClipboard();
