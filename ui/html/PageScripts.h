#pragma once

// Engine-side pieces of CHtmlBrowse: switching off the scripts of page
// content, and the one script the view injects to deliver form posts.

#include <string>
#include <wx/string.h>

class wxWebView;

/// Name of the script message handler the injected script posts to.
inline constexpr const char* kPageCommandHandler = "daxPageCommand";

/// The injected script: a submit of a form whose action begins with
/// "about:tb_orv" (any case) is stopped and delivered as action, a line
/// feed, then the form's fields in the plain-text encoding ("name=value"
/// CR LF each). Tabs and line breaks inside names and values become spaces,
/// so a value can never split into extra fields.
const wxString& PageCommandScript();

/// Splits a delivered message into the action and the posted text; false
/// when it has no line feed.
bool SplitPageCommandMessage(const std::wstring& message, std::wstring& action,
                             std::wstring& posted);

/// Stops the engine from running scripts of page content (markup, inline
/// handlers, script addresses); injected user scripts still run. False when
/// the engine does not offer the setting.
bool DisablePageContentScripts(wxWebView& view);
