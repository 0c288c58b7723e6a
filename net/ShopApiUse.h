#pragma once

// The shop accounts' usage blocks as the platform calls and the usage query
// reach them: by the shop's nick in the logged-in account list.

#include "common/AppUserList.h"
#include "net/CredentialList.h"
#include "net/DaxHttpClient.h"
#include "net/PlatformCallContext.h"

#include <string>

/// The logged-in trade shop's user id and usage block; empty (null counters)
/// when the nick is not one.
ShopApiUse FindShopApiUse(const std::wstring& nick, const CAppUserList& users = g_AppUserList);

/// Asks the vendor's server for the account's usage ("dax.topapiuse.get")
/// with the tokens of its credential entry and the record's stored login
/// time, and stores the answer in the account's usage block (no record:
/// nothing stored). kApiCancelled without a credential entry for the nick
/// and type; 0 on success; -1 when the call failed.
int QueryTopApiUse(const std::wstring& nick, int appType, const CAppUserList& users = g_AppUserList,
                   CDaxHttpClient& client = g_DaxRestClient,
                   const CCredentialList& list = g_CredentialList);
