#pragma once

// Top-level windows that stay usable while a modal dialog runs. GTK gives a
// modal dialog's grab every window of its window group; a window opened from
// the dialog (a result page, for instance) needs a group of its own to get
// its clicks, wheel and keys.

class wxTopLevelWindow;

/// Moves the window into a new GTK window group; call after Create.
void SeparateFromModalGrabs(wxTopLevelWindow& window);
