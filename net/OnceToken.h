#pragma once

// The platform's once token: a client security token of the decryption kit
// turned into a one-time token for one kit data request. Synchronous on the
// caller's thread; a failure leaves its text in g_QimenErrorText.

#include "net/CredentialList.h"
#include "net/PlatformCallContext.h"

#include <string>

/// "taobao.top.once.token.get" with "sec_token", signed with the shop's
/// entry (kind 1); empty without an entry.
std::wstring BuildOnceTokenGetRequest(const std::wstring& nick, const std::wstring& secToken,
                                      const CCredentialList& list = g_CredentialList);

/// The one-time token, or empty on any failure: a failed call, or an answer
/// whose "result_code" is not "200" (the text is then code ":" message).
std::wstring GetOnceToken(const std::wstring& nick, const std::wstring& secToken,
                          const PlatformCallContext& context = DefaultPlatformCallContext());
