/*
 * Positions a top-level window on the first display and brings an open one back to the front.
 */
#include "ui/TopLevelPlacement.h"

#include "common/SystemHelpers.h"

#include <wx/display.h>
#include <wx/toplevel.h>

void PlaceOnCentredScreenRect(wxTopLevelWindow& window)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const ScreenRect rect = GetCenteredScreenRect(screen.GetWidth(), screen.GetHeight());
    // The rectangle is computed from the screen's size alone, so the screen's own origin is added;
    // edges become width and height.
    window.SetSize(screen.GetLeft() + rect.left, screen.GetTop() + rect.top, rect.right - rect.left,
                   rect.bottom - rect.top);
}

void RestoreAndRaise(wxTopLevelWindow& window)
{
    window.Iconize(false);
    window.Maximize(false);
    window.Show();
    window.Raise();
}
