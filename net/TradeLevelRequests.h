#pragma once

// The signed parameter texts of the platform methods that act on one known
// trade: the seller memo and flag, the memo history, the receive time, the
// receiver's decryption by OAID and the extension of a virtual number. Each
// signs with the shop's entry (kind 1, keyed by nick) and returns an empty
// text when the entry is missing, which the executor answers with
// kApiNoLoginData. Empty values are left out.

#include "net/CredentialList.h"

#include <cstdint>
#include <string>

/// The scenes under which the platform hands out (1005) and extends (1006)
/// a virtual receiver number; the virtualmobile table keeps them too.
inline constexpr const wchar_t* kSceneOaidDecrypt = L"1005";
inline constexpr const wchar_t* kSceneSecretExtend = L"1006";

/// "taobao.trade.memo.update": tid, memo, reset "false", and flag as decimal
/// text only when it is 0 or more (a negative flag leaves the flag alone).
std::wstring BuildTradeMemoUpdateRequest(const std::wstring& nick, const std::wstring& tid,
                                         const std::wstring& memo, int32_t flag,
                                         const CCredentialList& list = g_CredentialList);
/// "taobao.trade.memo.update" with tid and reset "true": clears the memo.
std::wstring BuildTradeMemoResetRequest(const std::wstring& nick, const std::wstring& tid,
                                        const CCredentialList& list = g_CredentialList);
/// "taobao.trade.memo.add": tid, memo, flag and flag_tag only when the flag
/// is 0 or more, operator.
std::wstring BuildTradeMemoAddRequest(const std::wstring& nick, const std::wstring& tid,
                                      const std::wstring& memo, int32_t flag,
                                      const std::wstring& flagTag, const std::wstring& operatorName,
                                      const CCredentialList& list = g_CredentialList);
/// "taobao.trade.sellermemos.get" with tid.
std::wstring BuildSellerMemosGetRequest(const std::wstring& nick, const std::wstring& tid,
                                        const CCredentialList& list = g_CredentialList);
/// "taobao.trade.receivetime.delay": tid and days, "3" when days is 0 or less.
std::wstring BuildReceiveTimeDelayRequest(const std::wstring& nick, const std::wstring& tid,
                                          int32_t days,
                                          const CCredentialList& list = g_CredentialList);
/// "taobao.top.oaid.decrypt": "query_list", a JSON array of one object with
/// the string members oaid, tid, scene 1005 and secret_no_days.
std::wstring BuildOaidDecryptRequest(const std::wstring& nick, const std::wstring& oaid,
                                     const std::wstring& tid, const std::wstring& days,
                                     const CCredentialList& list = g_CredentialList);
/// "taobao.top.secret.extend": "extend_request", a JSON object with the
/// string members oaid, order_id (the tid), scene 1006 and extend_days.
std::wstring BuildSecretExtendRequest(const std::wstring& nick, const std::wstring& oaid,
                                      const std::wstring& tid, const std::wstring& days,
                                      const CCredentialList& list = g_CredentialList);

/// The object of an OAID decryption query (also the kit's query list entry):
/// compact JSON with sorted keys and a trailing line feed.
std::wstring OaidQueryObjectText(const std::wstring& oaid, const std::wstring& tid,
                                 const std::wstring& days);
