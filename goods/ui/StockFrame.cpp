/*
 * Joins the goods workspace: a shortcut bar with three panes on the left, the goods list on the
 * right, and the commands for sign-in, download and import. A search from a pane arrives as a
 * window message, gets the bar's current account and its stock database, and goes to the matching
 * load of the list. Download and import also need a current account and stop with a message when
 * there is none. Signing in and out keeps the stored accounts, the optional gallery and the bar's
 * account box in step. CreateStockWorkspace wires all this to the program's global services.
 */
#include "goods/ui/StockFrame.h"

#include "common/CommandIds.h"
#include "common/TextConversion.h"
#include "common/WindowMessages.h"
#include "db/DatabaseGlobals.h"
#include "db/StockDBList.h"
#include "goods/GoodsFileImport.h"
#include "goods/ui/GoodsDownloadDialogs.h"
#include "goods/ui/StockLoginDialogs.h"
#include "goods/ui/StockReportFrame.h"
#include "goods/ui/StockShortcutBar.h"
#include "goods/ui/StockShortcutPanes.h"
#include "net/AppCredentialSettings.h"
#include "platform/SystemSettings.h"
#include "ui/AppUserGalleryItem.h"
#include "ui/ControlGallery.h"
#include "ui/DSplitterWnd.h"
#include "ui/ShortcutColumn.h"
#include "ui/WindowCall.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

WorkspaceMenu StockWorkspaceMenu()
{
    WorkspaceMenu menu;
    menu.resourceId = 131;
    menu.popups.push_back({L"商品管理",
                           {{StockCommand::SignIn, L"登录&&注销"},
                            {StockCommand::ImportGoodsFiles, L"导入淘宝数据"},
                            {StockCommand::DownloadGoods, L"下载宝贝"}}});
    return menu;
}

CStockFrame::CStockFrame(wxWindow* parent, StockAccountContext accounts, SignInDialog signIn)
    : wxPanel(parent, wxID_ANY), m_menu(StockWorkspaceMenu()), m_accounts(std::move(accounts)),
      m_signIn(std::move(signIn))
{
    // The order matters: the bar is created as a child of the splitter, and the column works on
    // the splitter once both of its sides are filled.
    m_splitter = new CDSplitterWnd(this);
    CreateShortcutBar();
    m_splitter->SetLeftPane(m_bar);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);
    m_splitter->CreatePaneFrame(wxCLASSINFO(CStockReportFrame), 0, 0);
    m_column = std::make_unique<CShortcutColumn>(*m_splitter);

    Bind(DAX_EVT_WINDOW_MESSAGE, &CStockFrame::OnWindowMessage, this);
    // The two inert commands are bound as well, so that RunCommand takes them and they go no
    // further.
    for (const int id :
         {StockCommand::SignIn, StockCommand::DownloadGoods, StockCommand::ImportGoodsFiles,
          StockCommand::Inert1, StockCommand::Inert2})
        Bind(
            wxEVT_MENU, [this, id](wxCommandEvent&) { RunCommand(id); }, WxIdOfCommand(id));
}

// Defaulted here, where CShortcutColumn is a complete type, as its deletion through the smart
// pointer requires.
CStockFrame::~CStockFrame() = default;

void CStockFrame::CreateShortcutBar()
{
    m_bar = new CStockShortcutBar(m_splitter);
    m_bar->SetName(L"商品管理导航");
    m_bar->SetTargetWnd(this);
    m_onSale = new CShortcutPaneOnsaleGoods;
    m_onSale->Create(m_bar);
    m_warehouse = new CShortcutPaneInstockGoods;
    m_warehouse->Create(m_bar);
    m_local = new CShortcutPaneLocalGoods;
    m_local->Create(m_bar);
    m_bar->AddPane(m_onSale);
    m_bar->AddPane(m_warehouse);
    m_bar->AddPane(m_local);
}

CStockReportFrame* CStockFrame::ReportFrame() const
{
    // Null when the pane holds a frame of another class; OnGoodsSearch checks for that.
    return dynamic_cast<CStockReportFrame*>(m_splitter->PaneFrame());
}

// True means that the id is one of this workspace's commands, even if the user cancelled it or it
// does nothing.
bool CStockFrame::RunCommand(int id)
{
    switch (id) {
    case StockCommand::SignIn:
        OnSignIn();
        return true;
    case StockCommand::DownloadGoods:
        OnDownloadGoods();
        return true;
    case StockCommand::ImportGoodsFiles:
        OnImportGoodsFiles();
        return true;
    case StockCommand::Inert1:
    case StockCommand::Inert2:
        return true;
    default:
        return false;
    }
}

void CStockFrame::OnWindowMessage(CWindowMessageEvent& event)
{
    switch (event.Message()) {
    case WindowMessage::SearchRecord:
        // The message carries the address of the sender's GoodsSearchParam. It must stay valid
        // until the handler returns, and the search writes the account and database into it.
        event.SetResult(OnGoodsSearch(*reinterpret_cast<GoodsSearchParam*>(event.WParam())));
        return;
    case kStockAccountChangedMessage:
        OnAccountChanged();
        event.SetResult(0);
        return;
    case WindowMessage::ShortcutBarNotify:
        event.SetResult(OnShortcutBarNotify(static_cast<int>(event.WParam())));
        return;
    default:
        event.Skip();
    }
}

long CStockFrame::OnShortcutBarNotify(int code)
{
    return m_column->OnNotify(code);
}

// On false the user has already been told and nick is unchanged, so callers just return.
bool CStockFrame::GetAccountOrWarn(std::wstring& nick)
{
    const std::wstring account = m_bar->GetCurrentAccount();
    if (!account.empty()) {
        nick = account;
        return true;
    }
    ShowMessage(kChooseAccountText);
    return false;
}

void CStockFrame::ShowMessage(const wxString& text)
{
    if (m_message)
        m_message(text);
    else
        wxMessageBox(text, L"提示", wxOK | wxICON_INFORMATION, this);
}

long CStockFrame::OnGoodsSearch(GoodsSearchParam& record)
{
    std::wstring nick;
    if (!GetAccountOrWarn(nick))
        return 0;
    CStockReportFrame* list = ReportFrame();
    if (!list)
        return 0;
    // Both fields are filled in before the switch, since the load functions get nothing but this
    // record. An account without a stock database loads nothing, and the list stays as it is.
    record.account = nick;
    record.database = FindUserStockDB(nick);
    if (!record.database)
        return 0;
    switch (record.pane) {
    case StockPane::OnSale:
        list->LoadOnSaleGoods(record);
        break;
    case StockPane::Warehouse:
        list->LoadWarehouseGoods(record);
        break;
    case StockPane::Local:
        list->LoadLocalGoods(record);
        break;
    default:
        break;
    }
    return 0;
}

void CStockFrame::OnAccountChanged()
{
    m_local->ReloadGroups();
    m_onSale->ReloadShopCategories();
    m_onSale->ReloadItemCategories();
}

void CStockFrame::OnDownloadGoods()
{
    std::wstring nick;
    if (!GetAccountOrWarn(nick))
        return;
    CDownloadTBStockShortItemDlg dialog(this, nick, 0);
    // The hook must run before ShowModal, which returns only when the dialog is over.
    if (m_prepareDownload)
        m_prepareDownload(dialog);
    dialog.ShowModal();
}

void CStockFrame::OnImportGoodsFiles()
{
    std::wstring nick;
    if (!GetAccountOrWarn(nick))
        return;
    ChosenFiles files;
    const int chosen = m_chooseFiles ? m_chooseFiles(files) : ChooseImportFiles(this, files);
    // Covers a cancelled choice, which gives 0; no import dialog opens then.
    if (chosen < 1)
        return;
    CInputTBStockCSVDataDlg dialog(this, std::move(files), nick);
    dialog.ShowModal();
}

void CStockFrame::OnSignIn()
{
    // This build has no web engine: the code sign-in comes first.
    bool web = false;
    AppUserSession login;
    for (;;) {
        // Each round starts with a fresh record, so nothing entered in one login mode carries over
        // when the user switches to the other.
        AppUserSession record;
        record.appType = kAppTypeGoodsAccount;
        // Without a sign-in function the answer is a cancel, and the command ends without a
        // change.
        const int answer = m_signIn ? m_signIn(web, record) : wxID_CANCEL;
        if (answer == wxID_OK) {
            login = record;
            break;
        }
        if (answer != CWkeAppLoginDlg::kSwitchLoginMode)
            return;
        // Only the switch answer gets here. Starting from the code sign-in, one switch opens the
        // web sign-in and a second one returns to the code.
        web = !web;
    }
    // A nick already in the box is known even without a gallery, so a shop
    // signed in twice is listed once.
    bool known = m_bar->HasAccount(login.nick);
    if (m_gallery)
        for (size_t i = 0; i < m_gallery->GetItemCount(); ++i)
            known = known || m_gallery->GetItem(i)->GetCaption() == wxString(login.nick);
    const StockSignInResult result = StoreStockSignIn(m_accounts, login, known);
    // Only Added goes on to the gallery and the box. A renewed account is listed already and is
    // just selected; a sign-in that was not stored is reported and leaves both lists alone.
    if (result == StockSignInResult::Renewed) {
        m_bar->SelectAccount(login.nick);
        return;
    }
    if (result == StockSignInResult::NotStored)
        ShowMessage(kStockLoginNotStoredText);
    if (result != StockSignInResult::Added)
        return;
    if (m_gallery) {
        m_gallery->AddItem(std::make_unique<CAppUserGalleryItem>(wxString(login.nick)));
        // Compared after the insertion, whereas SignOut compares the count before the removal.
        // With a threshold of 5, adding the fifth item fits the height, and so does going from 6
        // to 5, but going from 5 to 4 leaves the height for 5.
        if (m_gallery->GetItemCount() >= static_cast<size_t>(kGalleryThreshold))
            FitGallery();
    }
    m_bar->InsertAccount(login.nick);
}

// Returns 1 for a control it handles and 0 for others. A button signs in, while a click in the
// gallery signs out the selected account.
long CStockFrame::OnSignInNotify(wxWindow* control)
{
    if (dynamic_cast<wxButton*>(control)) {
        OnSignIn();
        return 1;
    }
    auto* gallery = dynamic_cast<CControlGallery*>(control);
    if (!gallery)
        return 0;
    // A copy: signing out deletes the item whose caption this is.
    if (CControlGalleryItem* clicked = gallery->GetSelectedItem())
        SignOut(std::wstring(clicked->GetCaption().ToStdWstring()));
    return 1;
}

void CStockFrame::SignOut(const std::wstring& nick)
{
    if (m_gallery) {
        const size_t before = m_gallery->GetItemCount();
        for (size_t i = 0; i < before; ++i) {
            if (m_gallery->GetItem(i)->GetCaption() == wxString(nick)) {
                m_gallery->RemoveItem(i);
                // Removal shifts the later items down, so the loop ends at the first match instead
                // of going on with the old count.
                break;
            }
        }
        if (before > static_cast<size_t>(kGalleryThreshold))
            FitGallery();
    }
    SignOutStockAccount(m_accounts, nick);
    m_bar->RemoveAccount(nick);
}

// Needs a gallery; both callers check for one. The width is kept and the height follows the count:
// 6 items of height 20 would give 6 * 20 + 2 = 122.
void CStockFrame::FitGallery()
{
    const int height =
        static_cast<int>(m_gallery->GetItemCount()) * CControlGallery::kItemHeight + 2;
    m_gallery->SetSize(wxSize(m_gallery->GetSize().x, height));
}

CStockFrame::SignInDialog ProgramStockSignInDialog(wxWindow* parent, const std::wstring& appKey,
                                                   const LoginPageSettings& pages,
                                                   UrlOpener openUrl, CTaobaoClient& client,
                                                   CCredentialList& credentials)
{
    const std::string key = WideToUtf8A(appKey);
    // The parent pointer, key, pages and opener are copied into the function, but client and
    // credentials are held by reference. These two and the parent window must therefore outlive
    // the returned function.
    return [=, &client, &credentials](bool web, AppUserSession& login) {
        const std::string help = HelpPageUrl(pages);
        const std::string home = HomePageUrl(pages);
        if (web) {
            CORVStockWebLoginDlg dialog(parent, {BuildStockWebAuthorizeUrl(pages, key), help, home},
                                        StockWebRedirectPrefix(pages));
            if (openUrl)
                dialog.SetUrlOpener(openUrl);
            const int answer = dialog.ShowModal();
            // The record is taken out before the local dialog is destroyed, and only on OK; after
            // any other answer login is unchanged. The code sign-in below follows the same rule.
            if (answer == wxID_OK)
                login = dialog.Record();
            return answer;
        }
        CORVStockAuthCodeLoginDlg dialog(parent, kAppTypeGoodsAccount,
                                         {BuildCodeAuthorizeUrl(pages, key), help, home}, client,
                                         credentials);
        if (openUrl)
            dialog.SetUrlOpener(openUrl);
        const int answer = dialog.ShowModal();
        if (answer == wxID_OK)
            login = dialog.Record();
        return answer;
    };
}

CStockFrame* CreateStockWorkspace(wxWindow* parent)
{
    // The settings file is read once, here. The sign-in function keeps its own copies of the key
    // and pages, so a later change of the file does not reach it.
    AppCredentialSettings applications;
    LoadAppCredentialSettings(g_Settings.m_settingsFile, applications);
    const LoginPageSettings pages = LoadLoginPageSettings(g_Settings.m_settingsFile);
    StockAccountContext accounts{g_SystemDB, g_CredentialList, g_AppUserList,
                                 applications.goods.appKey};
    return new CStockFrame(parent, accounts,
                           ProgramStockSignInDialog(parent, applications.goods.appKey, pages,
                                                    ProgramUrlOpener(), g_TaobaoClient,
                                                    g_CredentialList));
}
