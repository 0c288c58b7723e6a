/*
 * Assembles everything the main frame needs from the program: first the callbacks of the workspace
 * panes, which are registered globally, then a MainFrameSetup with its own callbacks and a map
 * from command number to handler. Little runs while it is built; most of the work happens later,
 * when a pane or the frame calls back. Many callbacks hold the settings by reference, so the
 * settings object must outlive the frame and its panes. Database callbacks open the trade database
 * on demand and fall back to an empty result when that fails.
 */
#include "app/MainFrameSetup.h"

#include "app/AboutDlg.h"
#include "app/PackageScanFrameCommands.h"
#include "app/ShippingFrameCommands.h"
#include "app/ShopAccountFrameCommands.h"
#include "app/SupplementOrderFrameCommands.h"
#include "app/SystemSetConfigDlg.h"
#include "app/TradeDownloadFrameCommands.h"
#include "app/core/VersionFetch.h"
#include "common/AccountInfoText.h"
#include "common/AppUserList.h"
#include "common/MainFrameCommands.h"
#include "common/TextConversion.h"
#include "db/CustomQueryRows.h"
#include "db/DatabaseGlobals.h"
#include "db/SearchParamFromShortcut.h"
#include "db/SearchShortcutRows.h"
#include "db/SystemDB.h"
#include "db/TradeBackup.h"
#include "db/ui/DBQueryDlg.h"
#include "net/AccountPlatformCalls.h"
#include "net/AlibabaProtect.h"
#include "net/ui/ShopAccountDialogs.h"
#include "packages/PackageSearchRecords.h"
#include "packages/ui/PackageSearchOptionPane.h"
#include "platform/ProcessLauncher.h"
#include "platform/SystemSettings.h"
#include "printing/ui/ExpressTemplateManageDlg.h"
#include "printing/ui/InvoiceTemplateManageDlg.h"
#include "search/ui/AdvanceSearchOptionManageDlg.h"
#include "search/ui/SearchOptionPane.h"
#include "search/ui/SearchOptionShortcutManageDlg.h"
#include "search/ui/SearchOrderCustomParamDlg.h"
#include "search/ui/ShortcutSelStateManageDlg.h"
#include "ui/DReportCtrlBase.h"
#include "ui/WorkspaceServices.h"

#include <cstdlib>
#include <wx/app.h>
#include <wx/msgdlg.h>

namespace {

// "账号信息": the platform calls of each trade shop this month.
void ShowAccountInfo(CMainFrame& frame)
{
    std::vector<AppUserInfoPtr> accounts;
    // The call fills the vector and returns a count; with zero there is nothing to report, so the
    // user is asked to log in instead.
    if (g_AppUserList.CopyTaobaoAppUsers(accounts) == 0) {
        wxMessageBox(L"请登录账号", L"DaxClient", wxOK | wxICON_INFORMATION, &frame);
        return;
    }
    wxMessageDialog dialog(&frame, BuildAccountInfoText(accounts), L"账号信息",
                           wxOK | wxICON_INFORMATION);
    dialog.ShowModal();
}

// The workspaces' panes read the trade database and the search settings.
void SetProgramWorkspaceServices(SystemSettings& settings)
{
    WorkspaceServices services;
    // Loaded at each call rather than captured as a number, so a page size changed in the settings
    // dialog applies without rebuilding the services.
    services.pageSize = [&settings] { return settings.m_shortcutPageSize.load(); };
    services.showHidden = [&settings] { return settings.m_shortcutShowsHidden.load(); };
    services.syncQuickSearchRows = [](int cmdType) {
        const auto rows = QuickSearchDefaults(cmdType);
        // The default rows are passed as pointer and count, so the local container has to stay
        // alive until the call returns.
        SyncSearchShortcutRows(rows.data(), static_cast<int>(rows.size()), cmdType);
    };
    services.customQueries = [](int cmdType) { return LoadCustomQueryRows(cmdType); };
    services.tradeCustomQuery = [&settings](const std::wstring& tag) {
        TradeSearchParam param;
        // The order matters: the database is opened before the tag is looked up in it. The
        // parameter is handed out only on success; a database that does not open and a tag that
        // gives no search both end as nullopt.
        const bool found =
            EnsureTradeDBOpen() && MakeSearchParamFromTag(g_TradeDB, tag, g_AppUserList,
                                                          settings.m_shortcutShowsHidden, param);
        return found ? std::optional(param) : std::nullopt;
    };
    services.printCustomQuery = [](const std::wstring& tag) {
        PrintExpressSearchParam param;
        // Same pattern as the trade search, but this overload takes no setting for hidden records.
        const bool found =
            EnsureTradeDBOpen() && MakeSearchParamFromTag(g_TradeDB, tag, g_AppUserList, param);
        return found ? std::optional(param) : std::nullopt;
    };
    services.manageCustomQueries = [](wxWindow* parent, int cmdType) {
        if (!EnsureTradeDBOpen())
            return;
        CAdvanceSearchOptionManageDlg dialog(cmdType, parent, g_TradeDB, EditCustomCondition);
        dialog.ShowModal();
    };
    services.manageQuickSearches = [](wxWindow* parent, int cmdType) {
        // False tells the caller that nothing changed, which also holds when the dialog could not
        // be shown at all.
        if (!EnsureTradeDBOpen())
            return false;
        CSearchOptionShortcutManageDlg dialog(cmdType, parent, g_TradeDB);
        dialog.ShowModal();
        return dialog.GetChanged();
    };
    // Captured by value in the three form makers below, because this local is gone when they run.
    // The copies still point to the one global system database.
    const SearchPaneServices paneServices{&g_SystemDB, RunAreaSetDialog};
    services.tradeSearchForm = [paneServices](wxWindow* pane) {
        return new CTradeOrderSearchOptionPane(pane, paneServices);
    };
    services.printSearchForm = [paneServices](wxWindow* pane) {
        return new CPrintExpressSearchOptionPane(pane, paneServices);
    };
    services.packageSearchForm = [paneServices](wxWindow* pane) {
        // Express names are loaded when the pane asks for them, not here; without an open database
        // it gets an empty list.
        PackageSearchPaneServices packageServices{
            paneServices, [] {
                return EnsureTradeDBOpen() ? LoadPackageExpressNames(g_TradeDB)
                                           : std::vector<std::wstring>();
            }};
        return new CPackageSearchOptionPane(pane, std::move(packageServices));
    };
    SetWorkspaceServices(std::move(services));
}

// A page no browser could open is told, with its address to open by hand.
void OpenPage(SystemSettings& settings, wxWindow* parent, const std::string& address)
{
    if (!settings.OpenUrl(address))
        wxMessageBox(wxString(L"无法启动浏览器打开网页，请手动打开：\n") +
                         wxString::FromUTF8(address),
                     wxString(L"提示"), wxOK | wxICON_WARNING, parent);
}

} // namespace

std::string SiteRoot(const std::string& address)
{
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos)
        return address;
    const size_t path = address.find('/', scheme + 3);
    return path == std::string::npos ? address : address.substr(0, path);
}

void ReadWorkspaceButtonsFrom(MainFrameSetup& setup, SystemSettings& settings)
{
    // Only a callback is stored; the three flags are copied from the settings each time it is
    // called.
    setup.readWorkspaceButtons = [&settings](MainFrameSetup& frameSetup) {
        frameSetup.showTradeWorkspace = settings.m_showTradeWorkspace;
        frameSetup.showWaybillWorkspace = settings.m_showWaybillWorkspace;
        frameSetup.showPackageWorkspace = settings.m_showPackageWorkspace;
    };
}

MainFrameSetup MakeMainFrameSetup(SystemSettings& settings, const ShopAccountContext* accounts)
{
    // Registered before the setup is returned, so the services are in place by the time a frame is
    // built from it.
    SetProgramWorkspaceServices(settings);
    MainFrameSetup setup;
    // The button callback reads the settings later, so it sees whatever this call leaves in them.
    OverrideWorkspaceKeysForPelkPlug(settings);
    setup.startInWaybillWorkspace = settings.m_pelkPlug == 1;
    ReadWorkspaceButtonsFrom(setup, settings);
    setup.fileVersionText = settings.GetFileVersionText();
    // Lists created from now on take the configured text height.
    CDReportCtrlBase::SetReportFontSize(settings.m_reportFontSize);
    setup.reportFontSize = settings.m_reportFontSize;
    setup.versionStamp = settings.m_versionStamp;
    setup.loadFrameStyle = [] {
        std::wstring value;
        int style = 0;
        // The style counts only when the lookup reports more than zero; in every other case the
        // frame gets style 0.
        return g_SystemDB.GetSystemConfig(kSystemConfigFrameStyle, &value, &style) > 0 ? style : 0;
    };
    setup.saveFrameStyle = [](int style) { g_SystemDB.SaveFrameStyle(style); };
    // The address is copied now, so unlike the callbacks that hold the settings, this one keeps
    // the value from the time of setup.
    setup.fetchVersionFile = [address = settings.m_versionFileUrl] {
        return FetchVersionFile(address);
    };
    setup.startUpdater = [&settings](const std::wstring& md5) {
        return LaunchUpdater(settings.m_programFolder, settings.m_updaterVersionFileUrl,
                             WideToUtf8A(md5));
    };
    setup.openUrl = [&settings](const std::wstring& url) {
        // The top window is looked up at the time of the call, since the frame using this setup
        // does not exist yet.
        OpenPage(settings, wxTheApp->GetTopWindow(), WideToUtf8A(url));
    };
    // Ends at once, as after the updater started: no shut-down steps run.
    setup.endProcess = [](int code) { std::_Exit(code); };

    const std::string site = SiteRoot(WideToUtf8A(settings.m_webAddress));
    auto& commands = setup.commands;
    commands[MainCommand::Settings] = [&settings](CMainFrame& frame) {
        // The frame is passed twice: as the dialog's parent and as the window whose workspace
        // buttons the dialog shows or hides. Passing a sync function is what enables the dialog's
        // template button.
        CSystemSetConfigDlg dialog(&frame, settings, &frame, [] {
            SyncCloudPrintStdTemplates(0);
            SyncLogisticsCompanies(0);
        });
        dialog.ShowModal();
    };
    commands[MainCommand::About] = [&settings](CMainFrame& frame) {
        // The second frame argument lets the box start the updater; with null it could only show
        // the offer.
        CAboutDlg dialog(&frame, settings, &frame);
        dialog.ShowModal();
    };
    commands[MainCommand::Help] = [&settings, site](CMainFrame& frame) {
        OpenPage(settings, &frame, site + "/help");
    };
    commands[MainCommand::DownloadPage] = [&settings, site](CMainFrame& frame) {
        OpenPage(settings, &frame, site + "/trademanage/xiazai.html");
    };
    commands[MainCommand::ClearDatabase] = [](CMainFrame&) { BackupAndClearTradeDB(); };
    commands[MainCommand::DatabaseQuery] = [](CMainFrame&) {
        CDBQueryDlg dialog;
        dialog.ShowModal();
    };
    // The function already has the handler's signature, so it needs no lambda.
    commands[MainCommand::AccountInfo] = ShowAccountInfo;
    commands[MainCommand::UninstallProtect] = [](CMainFrame&) {
        CAlibabaProtect(g_DecryptionKitSettings).UninstallSDK();
    };
    commands[MainCommand::ExpressTemplates] = [](CMainFrame&) {
        CExpressTemplateManageDlg dialog;
        dialog.DoModal();
    };
    commands[MainCommand::InvoiceTemplates] = [](CMainFrame&) {
        CInvoiceTemplateManageDlg dialog;
        dialog.DoModal();
    };
    // The log lies in the current folder; the desktop's text viewer shows it.
    commands[MainCommand::ShowLog] = [](CMainFrame&) {
        LaunchDetached("xdg-open", {"daxclient.log"});
    };
    // These calls add to the same command map. A number assigned twice would silently keep the
    // later handler, so the numbers must stay distinct.
    SetShippingCommands(setup);
    SetPackageScanCommands(setup);
    SetSupplementOrderCommands(setup);
    SetTradeDownloadCommands(setup);
    // The pointer may be null and is dereferenced only here. The dialog context is a temporary;
    // the handlers keep their own copies of it.
    if (accounts)
        SetShopAccountCommands(setup, ProgramShopAccountDialogs(*accounts));
    return setup;
}
