#pragma once

// The application object: the start-up order on the UI thread, from the
// single-instance check to the shown main frame, and the shut-down after the
// main loop, inside the exception boundary of ui/GuardedApp.h. The GUI-free
// steps are in app/core/StartUp.h.

#include "app/core/StartUp.h"
#include "ui/DialogMinimumSize.h"
#include "ui/GuardedApp.h"

#include <wx/timer.h>

class CDaxClientApp : public CGuardedApp {
public:
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

private:
    static void OnTerminationRequest(int signal);
    void EndModalLoopsUntilExit();
    void EndModalLoops();

    SingleInstanceLock m_instanceLock;
    StartUpHooks m_hooks;
    CDialogMinimumSizeFilter m_dialogMinimumSize;
    wxTimer m_terminationTimer;
    bool m_terminationRequested = false;
    bool m_mainLoopRunning = false;
};
