/*
 * Joins two lookups by nick: the account list supplies the usage block, the credential list the
 * tokens. The query packs them into a login for the QueryTopApiUse overload that does the
 * exchange.
 */
#include "net/ShopApiUse.h"

#include "net/TopApiUse.h"

ShopApiUse FindShopApiUse(const std::wstring& nick, const CAppUserList& users)
{
    const AppUserInfoPtr shop = users.FindAppUser(nick, kAppTypeTradeShop);
    if (!shop)
        return {};
    return {shop->userId, shop->usage};
}

int QueryTopApiUse(const std::wstring& nick, int appType, const CAppUserList& users,
                   CDaxHttpClient& client, const CCredentialList& list)
{
    CredentialEntry entry;
    if (!list.CopyCredentialEntry(nick, appType, entry))
        return static_cast<int>(kApiCancelled);
    // The record is optional, unlike the credential: without it the query still runs, with no
    // login time and a null usage block.
    const AppUserInfoPtr account = users.FindAppUser(nick, appType);
    AppUserSession login;
    login.appType = appType;
    login.session = entry.session;
    login.nick = nick;
    login.userId = entry.userId;
    login.refreshToken = entry.refreshToken;
    if (account)
        login.loginLastTime = account->storedText;
    return QueryTopApiUse(login, account ? account->usage : nullptr, client, list);
}
