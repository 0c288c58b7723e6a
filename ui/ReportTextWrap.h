#pragma once

// Line wrapping of cell and preview texts for drawing and row heights.

#include <vector>
#include <wx/string.h>

class wxDC;

/// The lines of text in the given width: breaks at line feeds, then before
/// the first character that no longer fits (CJK text has no spaces).
std::vector<wxString> WrapTextLines(wxDC& dc, const wxString& text, int width);
