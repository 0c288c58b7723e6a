/*
 * Builds the titled main window and sizes it from display 0; the computed rectangle is relative,
 * so the display's origin is added.
 */
#include "app/MainFrame.h"

#include <wx/display.h>

CMainFrame::CMainFrame() : wxFrame(nullptr, wxID_ANY, "DaxClient") {}

void CMainFrame::ShowCentredOnScreen()
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const FrameRect rect = MainFrameRect(screen.GetWidth(), screen.GetHeight());
    SetSize(screen.GetLeft() + rect.left, screen.GetTop() + rect.top, rect.width, rect.height);
    Show();
    Raise();
    Update();
}
