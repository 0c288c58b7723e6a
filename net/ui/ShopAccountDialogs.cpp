/*
 * Opens the account dialogs for the main frame: the code login, the session binding, the code file
 * import and the account manager, fed from one ShopAccountDialogContext. The two login makers
 * return callables that build their dialog when invoked, and both pass through RunLoginDialog,
 * which copies the record out on OK and translates the dialog's answer. The context holds
 * references to the credential list and the platform client, so its copies share those two objects
 * and must not outlive them.
 */
#include "net/ui/ShopAccountDialogs.h"

#include "common/FilePath.h"
#include "common/TextConversion.h"
#include "net/AccountCalls.h"
#include "net/DaxHttpClient.h"
#include "net/PlainHttpWarning.h"
#include "net/ui/BindUserSessionDlg.h"
#include "net/ui/LoadUserAuthCodeFileDlg.h"
#include "net/ui/TaobaoTradeAuthCodeLoginDlg.h"
#include "net/ui/UserSessionManageDlg.h"
#include "platform/SystemSettings.h"

#include <wx/app.h>
#include <wx/filedlg.h>

namespace {

// Right after a login the shop's tokens would go to the vendor server: the
// seller learns once when its address will not take them.
void NoticePlainVendorAddress(wxWindow* parent, const ShopAccountDialogContext& context)
{
    // An empty vendorAddress means there is nothing to warn about; calling it unguarded would
    // throw std::bad_function_call.
    if (!context.vendorAddress)
        return;
    const std::string url = context.vendorAddress();
    if (TakePlainHttpLoginNotice(url))
        ShowDialogMessage(context.message, parent, TokenInClearText(url), L"提示",
                          wxOK | wxICON_WARNING);
}

// Runs a login dialog with the context's browser and message boxes; its
// record goes to login on OK. The answer in the command's terms.
template <class Dialog>
int RunLoginDialog(Dialog& dialog, const ShopAccountDialogContext& context, AppUserSession& login)
{
    dialog.SetUrlOpener(context.openUrl);
    dialog.SetMessageFunction(context.message);
    const int answer = dialog.ShowModal();
    if (answer == wxID_OK) {
        // login is written only on OK; after a cancel or a mode switch the caller's record is as
        // it was passed in.
        login = dialog.Record();
        NoticePlainVendorAddress(dialog.GetParent(), context);
        return kLoginDialogOk;
    }
    // Only the switch request keeps its own value; any other answer becomes wxID_CANCEL.
    return answer == kLoginDialogSwitchMode ? kLoginDialogSwitchMode : wxID_CANCEL;
}

std::string MainAppKey(const CCredentialList& credentials)
{
    return WideToUtf8A(credentials.MainAppKey());
}

} // namespace

ShopAccountDialogContext ProgramShopAccountDialogs(const ShopAccountContext& accounts)
{
    // The values follow the field order of ShopAccountDialogContext. The two empty braces are
    // message and clipboard, which select the real boxes and the desktop's clipboard. The vendor
    // address is a callable, so a login sees the address in force at that moment.
    return {accounts,
            g_CredentialList,
            g_TaobaoClient,
            LoadLoginPageSettings(g_Settings.m_settingsFile),
            ProgramUrlOpener(),
            {},
            {},
            [] { return g_DaxRestClient.GetUrl(kDaxKindMain); }};
}

AuthCodeLoginDialog MakeTradeAuthCodeLoginDialog(wxWindow* parent,
                                                 const ShopAccountDialogContext& context)
{
    // The context is captured by value, so the callable may outlive the caller's copy, but parent,
    // the credential list and the client must still exist when it runs. The main app key is read
    // at that time too.
    return [parent, context](int, AppUserSession& login) {
        CTaobaoTradeAuthCodeLoginDlg dialog(parent, context.pages, MainAppKey(context.credentials),
                                            context.client, context.credentials);
        if (context.clipboard.read)
            dialog.SetClipboard(context.clipboard);
        return RunLoginDialog(dialog, context, login);
    };
}

BindSessionDialog MakeBindSessionDialog(wxWindow* parent, const ShopAccountDialogContext& context)
{
    return [parent, context](AppUserSession& login) {
        CBindUserSessionDlg dialog(
            parent, BuildTokenAuthorizeUrl(context.pages, MainAppKey(context.credentials)),
            context.client, context.credentials);
        return RunLoginDialog(dialog, context, login);
    };
}

LoginNotStoredNotice MakeLoginNotStoredNotice(wxWindow* parent,
                                              const ShopAccountDialogContext& context)
{
    return [parent, message = context.message] {
        ShowDialogMessage(message, parent, kShopLoginNotStoredText, L"提示", wxOK | wxICON_WARNING);
    };
}

void ImportAuthCodeFileWithDialog(wxWindow* parent, const ShopAccountDialogContext& context)
{
    wxFileDialog chooser(parent, wxString(L"选择导入文件"), wxEmptyString, wxEmptyString,
                         wxString(L"导入文件(*.txt)|*.txt"), wxFD_OPEN);
    if (chooser.ShowModal() != wxID_OK)
        return;
    ImportAuthCodeFile(parent, context, chooser.GetPath().ToStdWstring());
}

void ImportAuthCodeFile(wxWindow* parent, const ShopAccountDialogContext& context,
                        const std::wstring& file)
{
    // The callbacks get references to the client and credential list themselves, not to the
    // context, and their own copy of the accounts.
    CTaobaoClient& client = context.client;
    const CCredentialList& credentials = context.credentials;
    const ShopAccountContext accounts = context.accounts;
    // Accounts are kept only while the program has its main window (asked
    // here: the store runs on the import's worker).
    const bool keepAccounts = wxTheApp && wxTheApp->GetTopWindow();
    // Without a main window the store is passed empty, so no callback here adds the accepted
    // logins to the accounts.
    CLoadUserAuthCodeFileDlg dialog(
        parent, Utf8Path(file),
        [&client, &credentials](const std::wstring& code, AppUserSession& login,
                                ManualResetEvent* cancel) {
            return CreateAuthToken(kAppTypeTradeShop, code, login, client, credentials, cancel);
        },
        keepAccounts ? AuthCodeLoginStore([accounts](const AppUserSession& login) {
            return AddOrUpdateShopAccount(accounts, login);
        })
                     : AuthCodeLoginStore());
    dialog.ShowModal();
}

int ManageShopAccounts(wxWindow* parent, const ShopAccountDialogContext& context)
{
    const ShopAccountManageContext manage{context.accounts.db, context.accounts.users,
                                          context.credentials, context.accounts.slots};
    CUserSessionManageDlg dialog(parent, manage);
    dialog.SetMessageFunction(context.message);
    return dialog.ShowModal();
}
