#pragma once

// Caption updates of property grid items that redraw only on a change (the
// managers rewrite their headings after every edit).

#include <wx/colour.h>
#include <wx/string.h>

class wxPGProperty;

/// Gives the item the text as its caption when it differs, and redraws it.
void SetGridItemValueIfChanged(wxPGProperty* item, const wxString& text);
/// The caption's colour, redrawn when it differs.
void SetGridItemTextColour(wxPGProperty* item, const wxColour& colour);
