/*
 * Lists, deletes and pauses or enables trade shops for the account manager. The rows handed out
 * are copies, and the changing operations update the stores for all the accounts first and call
 * the slots once afterwards, so a slot that reads the lists again finds the finished state.
 */
#include "net/ShopAccountManage.h"

#include "db/AppUserStore.h"

std::vector<ManagedShopAccount> ListManagedShopAccounts(const CAppUserList& users)
{
    std::vector<AppUserInfoPtr> shops;
    users.CopyTaobaoAppUsers(shops);
    std::vector<ManagedShopAccount> rows;
    rows.reserve(shops.size());
    for (const AppUserInfoPtr& shop : shops)
        rows.push_back({shop->nick, shop->status.load(), shop->storedText});
    return rows;
}

const wchar_t* ShopAccountStatusText(int status)
{
    return status == kAppUserActive ? L"启用" : L"停用";
}

int DeleteShopAccounts(const ShopAccountManageContext& context,
                       const std::vector<std::wstring>& nicks)
{
    if (nicks.empty())
        return 0;
    for (const std::wstring& nick : nicks) {
        context.db.DeleteAppUser(kAppTypeTradeShop, nick);
        context.credentials.RemoveCredentialEntry(nick, kCredentialTradeShop);
        context.users.RemoveAppUser(nick, kAppTypeTradeShop);
    }
    context.slots.CallAll(0);
    // Counts the nicks asked for, whether or not each one was found in the stores.
    return static_cast<int>(nicks.size());
}

std::vector<std::wstring> ChangeShopAccountsStatus(const ShopAccountManageContext& context,
                                                   const std::vector<ManagedShopAccount>& ticked,
                                                   int status)
{
    // Any status other than kAppUserActive is treated as a pause.
    const int wanted = status == kAppUserActive ? kAppUserActive : kAppUserPaused;
    std::vector<std::wstring> changed;
    for (const ManagedShopAccount& account : ticked) {
        // Compares with the status held in the ticked row, which is the one read when the rows
        // were listed.
        if (account.status == wanted)
            continue;
        SetAppUserStatus(context.db, context.users, account.nick, wanted);
        changed.push_back(account.nick);
    }
    if (!changed.empty())
        context.slots.CallAll(wanted);
    return changed;
}
