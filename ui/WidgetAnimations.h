#pragma once

// Scrollbars without the theme's fading. GTK fades overlay scrollbars in and
// out over a few frames and redraws the window around them on each frame, so
// a grid that gets its rows or scrolls repaints all of them a dozen times.

class wxWindow;

/// The window's scrollbars stay shown instead of fading in and out.
void KeepScrollbarsShown(wxWindow& scrolled);
