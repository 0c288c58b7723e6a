#pragma once

// The setting reportctrlfontsize applied to the report lists that exist: the
// lists of a window and of all its descendants get the text height at once.

class wxWindow;

/// For a size above 8, every report list among the window and its
/// descendants takes it as its text height and is redrawn; otherwise nothing.
void ApplyReportFontSize(wxWindow& window, int size);
