#pragma once

// The signed parameter texts of the platform's refund, time, area and
// account methods. "Shop" builders sign with the seller's entry (kind 1,
// keyed by nick), the others with the program's own application entry; each
// returns an empty text when its credential is missing, which the executor
// answers with kApiNoLoginData. Empty values are left out.

#include "net/CredentialList.h"

#include <cstdint>
#include <string>

/// One page of the seller's refund applications.
struct RefundQuery {
    std::wstring fields;
    std::wstring status;
    std::wstring seller_nick;
    std::wstring type;
    int32_t page_size = 0; ///< sent only when above 0
    int32_t page_no = 0;   ///< sent only when above 0
};

/// "taobao.refunds.apply.get" (shop).
std::wstring BuildRefundsApplyGetRequest(const std::wstring& nick, const RefundQuery& query,
                                         const CCredentialList& list = g_CredentialList);
/// "taobao.rp.refunds.agree" (shop) with "refund_infos".
std::wstring BuildRefundsAgreeRequest(const std::wstring& nick, const std::wstring& refundInfos,
                                      const CCredentialList& list = g_CredentialList);
/// "taobao.time.get" (application).
std::wstring BuildTimeGetRequest(const CCredentialList& list = g_CredentialList);
/// "taobao.areas.get" (application) with the fields id, type, name, parent_id, zip.
std::wstring BuildAreasGetRequest(const CCredentialList& list = g_CredentialList);
/// "taobao.top.secret.get" (shop): the version, and the entry's random number
/// and user id as "random_num" and "customer_user_id".
std::wstring BuildTopSecretGetRequest(const std::wstring& nick, int secretVersion,
                                      const CCredentialList& list = g_CredentialList);
/// "taobao.user.seller.get" (application) with the fixed field list, for the
/// session being bound.
std::wstring BuildUserSellerGetRequest(const std::wstring& session,
                                       const CCredentialList& list = g_CredentialList);
/// "taobao.top.auth.token.create" (application) with "code"; only
/// application types 1 and 2, any other gives the empty text.
std::wstring BuildAuthTokenCreateRequest(int appType, const std::wstring& code,
                                         const CCredentialList& list = g_CredentialList);
/// "taobao.user.openuid.getbynick" (application) with "buyer_nicks".
std::wstring BuildOpenUidGetByNickRequest(const std::wstring& buyerNicks,
                                          const CCredentialList& list = g_CredentialList);
/// "taobao.user.openuid.getbyorder" (application): "tid_infos" is a JSON
/// array of one object with "tid" and "buyer_nick".
std::wstring BuildOpenUidGetByOrderRequest(const std::wstring& buyerNick, const std::wstring& tid,
                                           const CCredentialList& list = g_CredentialList);
