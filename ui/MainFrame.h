#pragma once

// CMainFrame: the program's main window. Above the client area one row of
// three fixed bars: the workspace switcher, the menu bar showing the active
// workspace's menu (stretched over the room between), and the main toolbar
// with its split buttons and popups; below it a status bar of three panes; beside it the
// tray icon. The client area holds the trade, waybill-printing and package
// workspaces, one visible at a time. Closing hides the frame to the tray
// (or ends the program when there is no tray); the tray menu's "退出" ends
// it. Two seconds after creation the version check runs: the version file
// is fetched on a worker thread and the decision is shown on the UI thread.
//
// The frame reaches settings, databases and the network only through
// MainFrameSetup, so it runs with any of them left out. A program-wide
// command without a handler there is shown disabled. UI thread only.

#include "common/VersionCheck.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

class CDStatusBar;
class CMainTrayIcon;
class CPopupControl;
class CWorkspaceFrame;
class CTradeFrame;
class CPrintExpressFrame;
class CPackageFrame;
class wxAuiToolBar;
class wxPanel;
class wxAuiToolBarEvent;
class wxMenu;
class wxSimplebook;
class CMainFrame;

/// What the frame needs from the rest of the program.
struct MainFrameSetup {
    /// [system] pelkplug is 1: start in the waybill-printing workspace.
    bool startInWaybillWorkspace = false;
    /// The three workspace buttons' settings (0 hides the button).
    int showTradeWorkspace = 1;
    int showWaybillWorkspace = 1;
    int showPackageWorkspace = 1;
    /// Fills the three settings again once the workspaces and their lists
    /// exist, before the buttons are built: building the trade list may
    /// change them (gift shipping hides two). Empty: the values above.
    std::function<void(MainFrameSetup&)> readWorkspaceButtons;
    /// [system] reportctrlfontsize: above 8 the text height of every report list.
    int reportFontSize = 0;
    /// Status pane 1 shows "版本:" and this text.
    std::wstring fileVersionText;
    /// Compared with the version file's version.
    std::wstring versionStamp;
    /// The delay of the version check after creation.
    int versionCheckDelayMs = 2000;
    /// Whether a system tray can show the icon; none: ask the desktop.
    std::optional<bool> trayAvailable;
    /// The stored frame style id (below 1: none stored) and its store.
    std::function<int()> loadFrameStyle;
    std::function<void(int)> saveFrameStyle;
    /// Fetches the version file; runs on a worker thread, so it must only
    /// use what any thread may use. Empty: no version check in this build.
    std::function<std::optional<std::string>()> fetchVersionFile;
    /// Starts the updater, given the MD5 the version file names for it
    /// (may be empty); true when it started.
    std::function<bool(const std::wstring& updaterMd5)> startUpdater;
    /// Opens a web page.
    std::function<void(const std::wstring& address)> openUrl;
    /// Ends the process at once with the code (after a withdrawn version or
    /// an updater start).
    std::function<void(int code)> endProcess;
    /// Handlers of the program-wide commands (main toolbar, tray menu).
    std::map<int, std::function<void(CMainFrame&)>> commands;
};

class CMainFrame : public wxFrame {
public:
    explicit CMainFrame(MainFrameSetup setup = {});
    ~CMainFrame() override;

    /// Places the frame on three quarters of the primary screen, centred,
    /// shows it and brings it to the top.
    void ShowCentredOnScreen();

    // Workspaces.
    CTradeFrame* TradeWorkspace() const { return m_trade; }
    CPrintExpressFrame* WaybillWorkspace() const { return m_waybill; }
    CPackageFrame* PackageWorkspace() const { return m_package; }
    CWorkspaceFrame* ActiveWorkspace() const { return m_active; }
    /// Shows the workspace and puts its menu on the menu bar.
    void SwitchWorkspace(CWorkspaceFrame* workspace);
    /// The menu resource id the menu bar shows (0 before the first switch).
    int MenuBarMenuId() const { return m_menuId; }
    /// The popup of the menu bar's button at this place, built as it opens;
    /// null past the last button.
    std::unique_ptr<wxMenu> MenuBarPopup(size_t index) const;
    /// For the workspace buttons 32832, 32831 and 32833.
    void SetWorkspaceButtonVisible(int command, bool visible);
    bool IsWorkspaceButtonVisible(int command) const;

    // Frame style.
    void ApplyFrameStyle(int styleId);
    int FrameStyleId() const { return m_frameStyle; }

    // Tray.
    bool IsHiddenToTray() const { return m_hiddenToTray; }
    bool HasTrayIcon() const { return m_tray != nullptr; }
    CMainTrayIcon* TrayIcon() const { return m_tray.get(); }
    void OnTrayToggle();
    void OnTrayExit();

    /// Runs a command as its button or menu item would; false when it has
    /// no handler (it is shown disabled).
    bool RunCommand(int id);
    bool IsCommandEnabled(int id) const;

    // Version check.
    enum class VersionCheckOrigin { Timer, Command };
    /// Fetches the version file on a worker; the decision follows on the UI
    /// thread. "版本检查" also reports an up-to-date version.
    void CheckVersionAtStart(VersionCheckOrigin origin);
    /// The decision of the check that finished last, if any.
    const std::optional<VersionDecision>& LastVersionDecision() const { return m_lastDecision; }
    /// The upgrade toast the last check showed, while it is on screen.
    CPopupControl* VersionToast() const { return m_versionToast.get(); }
    /// Starts the updater (checked against the MD5 a version file named for
    /// it, when one did) and ends the process; a failed start is reported.
    void StartUpdater(const std::wstring& updaterMd5);

    CDStatusBar* StatusBar() const { return m_statusBar; }
    wxAuiToolBar* WorkspaceBar() const { return m_workspaceBar; }
    wxAuiToolBar* MainToolBar() const { return m_toolBar; }
    wxAuiToolBar* MenuBar() const { return m_menuBar; }

private:
    void BuildBars();
    void BuildWorkspaceButtons();
    void BuildMainToolBar();
    void BuildStatusBar();
    void SetMenuBarMenu(CWorkspaceFrame* workspace);
    void UpdateWorkspaceStatusText();
    void OnCommand(wxCommandEvent& event);
    /// True for the frame's own bars and the menus they or the frame pop up.
    bool OwnsUpdateSource(const wxUpdateUIEvent& event) const;
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnToolDropDown(wxAuiToolBarEvent& event);
    void OnMenuBarButton(wxCommandEvent& event);
    void OnMenuKey(wxKeyEvent& event);
    /// Pops up the menu of a button of the menu row under it.
    void PopupMenuBarMenu(int tool);
    void OnClose(wxCloseEvent& event);
    void OnVersionTimer(wxTimerEvent& event);
    void OnPopupNotify(wxCommandEvent& event);
    void OnVersionFetched(VersionCheckOrigin origin, const std::optional<std::string>& reply);
    void ShowWithdrawnDialog(const VersionFileInfo& info);
    void ShowInformation(const std::wstring& text);
    CWorkspaceFrame* WorkspaceOfCommand(int command) const;
    bool HandlesItself(int id) const;

    MainFrameSetup m_setup;
    wxPanel* m_rebar = nullptr;
    wxAuiToolBar* m_workspaceBar = nullptr;
    wxAuiToolBar* m_toolBar = nullptr;
    wxAuiToolBar* m_menuBar = nullptr;
    CDStatusBar* m_statusBar = nullptr;
    wxSimplebook* m_book = nullptr;
    CTradeFrame* m_trade = nullptr;
    CPrintExpressFrame* m_waybill = nullptr;
    CPackageFrame* m_package = nullptr;
    CWorkspaceFrame* m_active = nullptr;
    int m_menuId = 0;
    std::map<int, bool> m_workspaceButtonVisible;
    int m_frameStyle = 0;
    std::unique_ptr<CMainTrayIcon> m_tray;
    bool m_hiddenToTray = false;
    bool m_exiting = false;
    wxTimer m_versionTimer;
    std::optional<VersionDecision> m_lastDecision;
    std::wstring m_updaterMd5;
    wxWeakRef<CPopupControl> m_versionToast;
};
