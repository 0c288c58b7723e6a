#pragma once

// The platform calls about the shop account itself: the seller's profile
// when a session is bound, the access token for an authorisation code, and
// the secret that decrypts protected buyer fields. Synchronous on the
// caller's thread; a failure leaves its text in g_AccountErrorText, which
// the authorisation dialogs show.

#include "db/AppUserSession.h"
#include "db/SellerUserRecord.h"
#include "net/CallErrorText.h"
#include "net/CredentialList.h"
#include "net/SecretRecord.h"
#include "net/TaobaoClient.h"

#include <cjson/cJSON.h>
#include <string>

/// The account calls' error text; also that of the time and area calls.
extern CCallErrorText g_AccountErrorText;
/// The reason left when the platform answered without the shop's account:
/// no seller for a session, or a token without its session, nick or user id.
inline constexpr const wchar_t* kNoSellerInAnswerText = L"返回结果中没有店铺账号信息";

/// Fills the record from the answer's "user" object: texts trimmed, numbers
/// 0 when empty, flags 1 exactly for "true"; the credit members from
/// "seller_credit" when it is there.
void ParseSellerUser(const cJSON* user, SellerUserRecord& record);

/// Exchanges an authorisation code for a login (application types 1 and 2;
/// any other sends nothing and gives kApiNoLoginData). The answer's
/// "token_result" is JSON inside a text: when it is missing or not JSON the
/// result is kApiCancelled and the login untouched. The nick is
/// percent-decoded UTF-8; the user id falls back to the sub-account's; the
/// expiry becomes a local date-time text. A token without an access token,
/// a nick or a user id is kApiBadAnswer with kNoSellerInAnswerText, the
/// login untouched; the refresh token may be missing. A set cancel event
/// ends the retry waits.
ApiResult CreateAuthToken(int appType, const std::wstring& code, AppUserSession& login,
                          CTaobaoClient& client = g_TaobaoClient,
                          const CCredentialList& list = g_CredentialList,
                          ManualResetEvent* cancel = nullptr);

/// The login of an authorisation-code answer (the platform envelope already
/// taken off), as CreateAuthToken describes; kApiCancelled and the login
/// untouched when "token_result" is missing or not JSON, kApiBadAnswer when
/// it lacks the session, the nick or the user id.
ApiResult ReadAuthTokenAnswer(const JsonItemRef& answer, int appType, AppUserSession& login);

/// Fetches the shop's secret of that version ("taobao.top.secret.get"); the
/// record is filled only on kApiOk. A missing "secret" gives empty bytes.
ApiResult GetTopSecret(const std::wstring& nick, int secretVersion, ManualResetEvent* cancel,
                       SecretRecord& record, CTaobaoClient& client = g_TaobaoClient,
                       const CCredentialList& list = g_CredentialList);
