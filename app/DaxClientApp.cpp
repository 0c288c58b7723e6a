#include "app/DaxClientApp.h"

#include "app/MainFrameSetup.h"
#include "app/core/ProgramShopAccounts.h"
#include "app/core/VelmoraSettings.h"
#include "goods/ui/GoodsReportFrame.h"
#include "packages/ui/GroupOrderChainDialogs.h"
#include "packages/ui/PackageListWindows.h"
#include "platform/Locale.h"
#include "platform/ProgramFolder.h"
#include "search/ui/TradeOperationCommands.h"
#include "trades/ui/SpecialRefundCommand.h"
#include "trades/ui/TradeListWindows.h"
#include "ui/AccountSlotDelivery.h"
#include "ui/ClipboardWriter.h"
#include "ui/DialogMinimumSize.h"
#include "ui/GoodsFrame.h"
#include "ui/ModalDialogs.h"
#include "ui/Workspaces.h"
#include "ui/WxChineseTexts.h"

#include <csignal>
#include <wx/msgdlg.h>

namespace {

constexpr int kTerminationPollMs = 100;

} // namespace

// A desktop session ends its programs with SIGTERM: leave the main loop so
// the shut-down steps run. wx calls this from the loop, not from the signal:
// during start-up that can be a loop nested in a window's creation (the
// browser engine runs one), before the main loop exists; the request then
// waits for the main loop. A modal dialog runs a loop of its own above the
// main one: it is ended, and so is any dialog its caller shows next, until
// the main loop ends.
void CDaxClientApp::OnTerminationRequest(int)
{
    auto* app = static_cast<CDaxClientApp*>(wxTheApp);
    app->m_terminationRequested = true;
    if (app->m_mainLoopRunning)
        app->EndModalLoopsUntilExit();
}

void CDaxClientApp::EndModalLoopsUntilExit()
{
    EndModalLoops();
    m_terminationTimer.Start(kTerminationPollMs);
}

// The main loop takes the request only while no modal loop runs above it.
void CDaxClientApp::EndModalLoops()
{
    EndModalDialogs(wxID_CANCEL);
    ExitMainLoop();
}

bool CDaxClientApp::OnInit()
{
    // GTK set the locale from the environment; the log's wide text needs a
    // UTF-8 character type whatever the environment says.
    SelectUtf8CharacterType();
    UseChineseWxTexts();
    const std::filesystem::path folder = ProgramFolder();
    // A refused second start reads no settings.
    if (m_instanceLock.Acquire(InstanceLockFile(folder)) == InstanceLockResult::HeldElsewhere) {
        wxMessageBox(wxString::FromUTF8(kSecondInstanceMessage), "DaxClient",
                     wxOK | wxICON_INFORMATION);
        return false;
    }
    // Removed in OnExit, which runs only after a successful start.
    wxEvtHandler::AddFilter(&m_dialogMinimumSize);
    LoadVelmoraSettings(g_VelmoraSettings, folder / "velmora.ini");
    SetAppName("daxclient");
    // Before the log opens, so a request that comes while start-up runs still
    // ends the program through its shut-down, once the main loop runs.
    SetSignalHandler(SIGTERM, OnTerminationRequest);
    m_terminationTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndModalLoops(); });

    // Before the accounts are restored: their changes reach windows.
    InstallAccountSlotDelivery();
    m_hooks = ProgramStartUpHooks();
    PrepareProcess(g_Settings, folder, ProgramFilePath(), m_hooks);

    InstallClipboardWriter();
    // The workspaces make their list frames by class when the main frame is built.
    InstallTradeListWindows();
    InstallPackageListWindows(g_Settings.m_pelkPlug == 1);
    InstallGroupOrderDialogs();
    CGoodsFrame::SetReportFrameClass(wxCLASSINFO(CGoodsReportFrame));
    auto* frame = new CMainFrame(MakeMainFrameSetup(g_Settings, ProgramShopAccounts()));
    SetTradeOperationCommands(*frame->TradeWorkspace());
    SetSpecialRefundCommand(*frame->TradeWorkspace());
    SetTopWindow(frame);
    frame->ShowCentredOnScreen();
    return true;
}

int CDaxClientApp::OnRun()
{
    // Runs as the main loop's first event.
    CallAfter([this] {
        m_mainLoopRunning = true;
        if (m_terminationRequested)
            EndModalLoopsUntilExit();
    });
    return CGuardedApp::OnRun();
}

int CDaxClientApp::OnExit()
{
    m_terminationTimer.Stop();
    wxEvtHandler::RemoveFilter(&m_dialogMinimumSize);
    ShutDownProcess(m_hooks);
    return CGuardedApp::OnExit();
}
