#pragma once

// Command ids of the main frame, its tray menu and its workspaces, and the
// fixed texts the frame shows. Shared by the frame and the code that gives
// the commands their handlers.

namespace MainCommand {
// Workspace buttons.
constexpr int WaybillWorkspace = 32831;
constexpr int TradeWorkspace = 32832;
constexpr int PackageWorkspace = 32833;
constexpr int GoodsWorkspace = 32834;
// Main toolbar.
constexpr int AddAccount = 32847;
constexpr int RemoveAccount = 32848;
constexpr int ImportAuthCodes = 32856;
constexpr int DownloadIncremental = 32793;
constexpr int DownloadRelay = 32794;
constexpr int DownloadTradeIds = 32795;
constexpr int DownloadByCondition = 32796;
constexpr int Settings = 32815;
constexpr int ExpressTemplates = 32825;
constexpr int InvoiceTemplates = 32826;
constexpr int AccountInfo = 32821;
constexpr int DatabaseQuery = 32814;
constexpr int ClearDatabase = 32827;
constexpr int BindSession = 32823;
constexpr int SkinPopup = 32819;
constexpr int FirstFrameStyle = 32786;
constexpr int LastFrameStyle = 32792;
constexpr int UninstallProtect = 32822;
constexpr int CheckVersion = 32816;
constexpr int Help = 32818;
constexpr int DownloadPage = 32820;
constexpr int ShowLog = 32896;
constexpr int About = 57664;
// Tray menu.
constexpr int TrayToggle = 32867;
constexpr int TrayAccounts = 32890;
constexpr int TrayAbout = 32868;
constexpr int TrayExit = 32869;
// Waybill-printing workspace.
constexpr int ShortTitles = 32951;
} // namespace MainCommand

/// The frame's window title, whatever the active workspace.
inline constexpr const wchar_t* kMainFrameTitle = L"Orvane软件【淘宝】";
inline constexpr const wchar_t* kTrayTooltip = L"Orvane软件[淘宝]";
inline constexpr int kMainFrameMinWidth = 800;
inline constexpr int kMainFrameMinHeight = 600;
/// Widths of the status bar's three panes.
inline constexpr int kStatusPaneWidths[3] = {420, 120, 140};

/// One step of the tray icon's animation.
inline constexpr int kTrayAnimationStepMs = 500;
/// The workspace column's width, open and minimised.
inline constexpr int kShortcutColumnWidth = 250;
inline constexpr int kShortcutColumnMinimised = 32;
