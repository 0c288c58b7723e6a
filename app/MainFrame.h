#pragma once

// The program's main window. For now a bare frame with the program's title;
// workspaces, command bars, status bar and tray icon come with their own
// code. Without a tray icon to return to, closing the window ends the program.

#include "app/core/StartUp.h"

#include <wx/frame.h>

class CMainFrame : public wxFrame {
public:
    CMainFrame();

    /// Places the frame by MainFrameRect on the primary screen, shows it and
    /// brings it to the top.
    void ShowCentredOnScreen();
};
