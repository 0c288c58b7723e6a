#pragma once

// The account dialogs as the main frame's commands open them: the code
// login and the session binding for AddShopAccountByAuthCode and
// AddShopAccountBySession, the import of a code file and the account
// manager. The frame builds one ShopAccountDialogContext from its account
// context (ProgramShopAccountDialogs for the process's objects). UI thread
// only.

#include "db/ShopAccountCommands.h"
#include "net/CredentialList.h"
#include "net/LoginPages.h"
#include "net/TaobaoClient.h"
#include "net/ui/DialogMessage.h"
#include "net/ui/LoginDialogSupport.h"

#include <functional>
#include <string>

class wxWindow;

struct ShopAccountDialogContext {
    ShopAccountContext accounts;
    CCredentialList& credentials;
    CTaobaoClient& client;
    LoginPageSettings pages;
    UrlOpener openUrl;
    /// Empty: real message boxes.
    DialogMessageFunction message;
    /// Empty: the desktop's clipboard.
    TextClipboard clipboard;
    /// The vendor server's address, of which a login says once when it is
    /// plain HTTP; empty: nothing to say.
    std::function<std::string()> vendorAddress;
};

/// The process's credential list, platform client and browser, and the
/// login pages of the settings file.
ShopAccountDialogContext ProgramShopAccountDialogs(const ShopAccountContext& accounts);

/// The code login of trade shops for AddShopAccountByAuthCode. The login
/// mode does not change the dialog: without a web engine the code login is
/// the only one.
AuthCodeLoginDialog MakeTradeAuthCodeLoginDialog(wxWindow* parent,
                                                 const ShopAccountDialogContext& context);
/// The session binding for AddShopAccountBySession.
BindSessionDialog MakeBindSessionDialog(wxWindow* parent, const ShopAccountDialogContext& context);
/// The login commands' warning that a login was not stored, over parent
/// (the login dialog has closed by then).
LoginNotStoredNotice MakeLoginNotStoredNotice(wxWindow* parent,
                                              const ShopAccountDialogContext& context);

/// Asks for a code file ("导入文件(*.txt)") and imports it; each accepted
/// code is stored with AddOrUpdateShopAccount, and one it does not store is
/// a failed code.
void ImportAuthCodeFileWithDialog(wxWindow* parent, const ShopAccountDialogContext& context);
/// The import of a chosen file.
void ImportAuthCodeFile(wxWindow* parent, const ShopAccountDialogContext& context,
                        const std::wstring& file);

/// The account manager; its answer (wxID_OK after a deletion).
int ManageShopAccounts(wxWindow* parent, const ShopAccountDialogContext& context);
