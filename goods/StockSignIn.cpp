/*
 * Keeps the database, the credential list and the account list in step when a stock account signs
 * in or out, and handles the addresses of the web sign-in. In the web flow the authorise address
 * comes first, then the redirect is recognised by its prefix and its fragment read into a login,
 * which StoreStockSignIn can store. The context holds references only, so the three stores must
 * outlive the call.
 */
#include "goods/StockSignIn.h"

#include "common/KeyValueText.h"
#include "common/Log.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"

StockSignInResult StoreStockSignIn(const StockAccountContext& context, const AppUserSession& login,
                                   bool known)
{
    if (login.nick.empty()) {
        // Nothing could find, list or sign for an account without a name.
        LogError("a stock login without a nick is not stored");
        return StockSignInResult::NoNick;
    }
    // The database first: what it does not keep is neither signed nor listed.
    if (known) {
        // The two database calls report failure differently: this one by a negative value,
        // SaveAppUser below by 0.
        if (context.db.UpdateAppUser(login) < 0)
            return StockSignInResult::NotStored;
        context.credentials.UpdateCredentialSession(login.nick, login.session.c_str(),
                                                    login.refreshToken.c_str(), login.appType);
        // The account list is left alone, since a known account is already in it.
        return StockSignInResult::Renewed;
    }
    if (context.db.SaveAppUser(login) == 0)
        return StockSignInResult::NotStored;
    CredentialEntry app;
    // The application's own entry serves as the template: key, secret and random number come from
    // it, session, user id and refresh token from the login. The row is already saved at this
    // point and stays when the entry is missing.
    if (!context.credentials.CopyCredentialEntry(context.appKey, kCredentialApplication, app))
        return StockSignInResult::NoApplicationEntry;
    context.credentials.AddCredentialEntry(
        login.nick.c_str(), app.appKey.c_str(), app.appSecret.c_str(), app.randomNumber.c_str(),
        login.session.c_str(), login.userId.c_str(), login.refreshToken.c_str(), login.appType);
    context.users.AddAppUser(login.nick, login.userId, kAppTypeGoodsAccount, kAppUserActive,
                             login.loginLastTime);
    return StockSignInResult::Added;
}

void SignOutStockAccount(const StockAccountContext& context, const std::wstring& nick)
{
    context.db.DeleteAppUser(kAppTypeGoodsAccount, nick);
    // Removal goes by the goods account type, so it matches an entry added under login.appType
    // when the login carried that type, as ParseStockWebRedirect sets it.
    context.credentials.RemoveCredentialEntry(nick, kAppTypeGoodsAccount);
    context.users.RemoveAppUser(nick, kAppTypeGoodsAccount);
}

std::string BuildStockWebAuthorizeUrl(const LoginPageSettings& pages, const std::string& appKey)
{
    // With response_type=token the server returns the tokens in the redirect's fragment, which is
    // why the redirect prefix ends in '#'.
    return pages.oauthHost + "/authorize?response_type=token&client_id=" + appKey;
}

std::wstring StockWebRedirectPrefix(const LoginPageSettings& pages)
{
    return Utf8ToWide(pages.oauthHost + "/oauth2?view=web#");
}

bool ParseStockWebRedirect(const std::wstring& address, const std::wstring& prefix,
                           AppUserSession& login)
{
    if (address.empty() || address.compare(0, prefix.size(), prefix) != 0)
        return false;
    UrlParamMap params;
    const std::wstring fragment = address.substr(prefix.size());
    params.Parse(fragment.c_str());
    // This return comes before the first write to login, which keeps it untouched on failure.
    if (params.Count() == 0)
        return false;
    const std::wstring session = params.Get(L"access_token");
    const std::wstring refresh = params.Get(L"refresh_token");
    std::wstring userId = params.Get(L"sub_taobao_user_id");
    if (userId.empty())
        userId = params.Get(L"taobao_user_id");
    const std::wstring nick = params.Get(L"taobao_user_nick");
    login.appType = kAppTypeGoodsAccount;
    login.session = session;
    login.refreshToken = refresh;
    login.userId = userId;
    // Escapes stand for UTF-8 bytes, so they are decoded as bytes before widening: %E5%BA%97
    // becomes three bytes and then the one character 店. Widening each escape by itself would give
    // three wrong characters.
    login.nick = Utf8ToWide(PercentDecodeBytes(WideToUtf8A(nick)));
    return true;
}
