/*
 * Logs a shop in from a session alone: asks the platform whose session it is, then fills the login
 * from the seller in the answer. The login is written only after both the call and the answer have
 * passed their checks.
 */
#include "net/SessionBinding.h"

#include "common/AppUserList.h"
#include "common/JsonReadHelpers.h"
#include "net/AccountCalls.h"
#include "net/ServiceRequests.h"

ApiResult BindUserSession(const std::wstring& session, AppUserSession& login,
                          ManualResetEvent* cancel, CTaobaoClient& client,
                          const CCredentialList& list)
{
    JsonItemRef answer;
    // The nick is empty because the seller is what this call finds out.
    const ApiResult result = ExecuteTopRequest(
        g_AccountErrorText, L"", BuildUserSellerGetRequest(session, list), cancel, answer, client);
    if (result != kApiOk)
        return result;
    // A missing "user" gives null, which cJSON_IsObject rejects just like a value of another type.
    const cJSON* user = JsonFindItem(answer, "user", false, kJsonUnlimitedDepth);
    if (!cJSON_IsObject(user)) {
        // Without this the warning would repeat whatever an earlier call left.
        g_AccountErrorText.Set(kNoSellerInAnswerText);
        return kApiBadAnswer;
    }
    SellerUserRecord seller;
    ParseSellerUser(user, seller);
    login.appType = kAppTypeTradeShop;
    login.session = session;
    login.nick = seller.nick;
    login.userId = seller.user_id;
    login.refreshToken = session;
    login.loginLastTime.clear();
    return kApiOk;
}
