#pragma once

// Stock accounts (application type 2): what signing one in or out stores,
// without the windows. An account lives in the system database's appuser
// table, the credential list (the entry that signs its goods calls, made
// from the goods application's own entry) and the account list. The
// workspace keeps its account box and gallery in step with the results.
// UI thread.

#include "common/AppUserList.h"
#include "db/AppUserSession.h"
#include "db/SystemDB.h"
#include "net/CredentialList.h"
#include "net/LoginPages.h"

#include <string>

struct StockAccountContext {
    CSystemDB& db;
    CCredentialList& credentials;
    CAppUserList& users;
    /// The goods application's key (section app_goods of the settings).
    std::wstring appKey;
};

inline constexpr const wchar_t* kStockLoginNotStoredText = L"保存账号授权失败，请重新授权";

enum class StockSignInResult {
    /// A known account: its row and signing entry were renewed.
    Renewed,
    /// A new account, stored and registered: the box gets its nick.
    Added,
    /// Stored in appuser only: the goods application has no entry.
    NoApplicationEntry,
    /// Refused (logged): the login names no shop.
    NoNick,
    /// The database refused the row: nothing was signed or listed.
    NotStored,
};

/// Stores a successful sign-in; known tells whether the account is already
/// listed in the workspace.
StockSignInResult StoreStockSignIn(const StockAccountContext& context, const AppUserSession& login,
                                   bool known);

/// Deletes the account's row, signing entry and list record.
void SignOutStockAccount(const StockAccountContext& context, const std::wstring& nick);

/// The web flow's authorise page: "/authorize?response_type=token&client_id=KEY".
std::string BuildStockWebAuthorizeUrl(const LoginPageSettings& pages, const std::string& appKey);
/// The web flow's redirect prefix: "/oauth2?view=web#" on the OAuth host.
std::wstring StockWebRedirectPrefix(const LoginPageSettings& pages);

/// Reads the web flow's redirect into the login (application type 2): the
/// access and refresh tokens, the sub-account's user id before the shop's,
/// the nick percent-decoded as UTF-8. False (login untouched) for another
/// address or a fragment without pairs; missing keys give empty texts.
bool ParseStockWebRedirect(const std::wstring& address, const std::wstring& prefix,
                           AppUserSession& login);
