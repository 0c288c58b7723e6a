#pragma once

// The account manager's operations on the bound trade shops. An account lives
// in the system database's appuser table, the account list and the credential
// list; these keep the three in step and tell the account-change slots. UI
// thread (the slots run at once there).

#include "common/AccountSlots.h"
#include "common/AppUserList.h"
#include "db/SystemDB.h"
#include "net/CredentialList.h"

#include <string>
#include <vector>

inline constexpr const wchar_t* kManageNoticeCaption = L"提示";
inline constexpr const wchar_t* kNothingToDeleteText = L"请勾选要注销的账号";
inline constexpr const wchar_t* kNothingToEnableText = L"请勾选有效要启用的账号";
inline constexpr const wchar_t* kNothingToPauseText = L"请勾选有效要暂停的账号";

struct ShopAccountManageContext {
    CSystemDB& db;
    CAppUserList& users;
    CCredentialList& credentials;
    CAccountSlots& slots;
};

/// One row of the manager: the nick, the status and the login-time text (the
/// token's expiry for code logins).
struct ManagedShopAccount {
    std::wstring nick;
    int status = kAppUserActive;
    std::wstring expiry;
};

/// The trade shops of the list, in list order.
std::vector<ManagedShopAccount> ListManagedShopAccounts(const CAppUserList& users);
/// "启用" for an active account, "停用" otherwise.
const wchar_t* ShopAccountStatusText(int status);

/// Deletes each account's appuser row, credential entry (kind 1) and list
/// record, then calls every slot with 0. Returns the number of nicks; 0 does
/// nothing (the caller asks the user to tick one).
int DeleteShopAccounts(const ShopAccountManageContext& context,
                       const std::vector<std::wstring>& nicks);

/// Gives status (1 enable, 0 pause) to the ticked accounts whose status is
/// the other one, in the database and the list, then calls every slot with
/// the status. Returns the nicks that changed; none calls no slot.
std::vector<std::wstring> ChangeShopAccountsStatus(const ShopAccountManageContext& context,
                                                   const std::vector<ManagedShopAccount>& ticked,
                                                   int status);
