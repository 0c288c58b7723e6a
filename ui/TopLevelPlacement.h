#pragma once

// Where the program's own top-level windows open (over the centred three
// quarters of the first screen) and how one that is open comes back.
// UI thread only.

class wxTopLevelWindow;

/// Places the window over the centred three quarters of the first screen.
void PlaceOnCentredScreenRect(wxTopLevelWindow& window);
/// Restores a minimised or maximised window to its normal place, shows it
/// and brings it to the top.
void RestoreAndRaise(wxTopLevelWindow& window);
