#pragma once

// Binding a shop by a session pasted from the platform's implicit-grant page:
// the platform names the seller the session belongs to, and the session
// itself becomes the login. Synchronous on the caller's thread (the window
// runs it on a worker under a progress window).

#include "common/ManualResetEvent.h"
#include "db/AppUserSession.h"
#include "net/AccountCalls.h"
#include "net/ApiResult.h"
#include "net/CredentialList.h"
#include "net/TaobaoClient.h"

#include <string>

/// The warning for an empty session.
inline constexpr const wchar_t* kEnterSessionText = L"输入授权session";

/// Asks "taobao.user.seller.get" for the session's seller. kApiOk when the
/// answer holds a "user" object: the login becomes application type 1 with
/// the session as session and refresh token, the seller's nick and user id
/// and no login time. Otherwise the login is untouched and g_AccountErrorText
/// says why (kApiBadAnswer when the answer had no seller). A set cancel event
/// ends the retry waits.
ApiResult BindUserSession(const std::wstring& session, AppUserSession& login,
                          ManualResetEvent* cancel, CTaobaoClient& client = g_TaobaoClient,
                          const CCredentialList& list = g_CredentialList);
