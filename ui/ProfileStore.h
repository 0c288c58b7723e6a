#pragma once

// The profile store of pane states (section "Settings"): the program's
// configuration file in the user's config folder, through wxConfigBase.
// A missing file reads as the defaults; a file that cannot be written loses
// the value without any message. UI thread only.

#include <wx/string.h>

int ReadProfileInt(const wxString& key, int defaultValue);
void WriteProfileInt(const wxString& key, int value);
