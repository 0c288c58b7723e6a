#pragma once

// The font of the run logs (read-only text boxes standing in for the old
// rich-edit logs): 9 points in "宋体" where the system has it, else a CJK
// face it has, so Chinese log lines always render. UI thread.

#include <wx/font.h>
#include <wx/string.h>

/// The log's face name; empty when none of the known faces exists.
wxString LogFaceName();
/// The 9-point log font.
wxFont LogTextFont();
