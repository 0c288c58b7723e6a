#pragma once

// The refund calls of the automatic refund task: pages of the refund
// applications waiting for the seller, and agreeing to one refund. They run
// on the task's worker thread with its stop event; a failure leaves its
// text in g_RefundErrorText.

#include "net/CallErrorText.h"
#include "net/CredentialList.h"
#include "net/ServiceRequests.h"
#include "net/TaobaoClient.h"

#include <memory>
#include <string>
#include <vector>

extern CCallErrorText g_RefundErrorText;

/// One refund application as the task lists it.
struct RefundApplicationRecord {
    std::wstring refund_id;
    std::wstring tid;
    std::wstring total_fee;
    std::wstring buyer; ///< buyer nick, then the open uid in "[" "]" (also when empty)
    std::wstring seller_nick;
    std::wstring created;
    std::wstring status;
    std::wstring refund_fee; ///< yuan, as the platform writes it
    std::wstring title;
};

/// One page; on kApiOk the answer is the caller's.
ApiResult RefundsApplyGetPage(const std::wstring& nick, const RefundQuery& query,
                              ManualResetEvent* stop, JsonItemRef& answer,
                              CTaobaoClient& client = g_TaobaoClient,
                              const CCredentialList& list = g_CredentialList);

/// One page, one record appended per element of its "refund" list; kApiOk
/// also when the page has none.
ApiResult DownloadRefundApplications(const std::wstring& nick, const RefundQuery& query,
                                     ManualResetEvent* stop,
                                     std::vector<std::unique_ptr<RefundApplicationRecord>>& records,
                                     CTaobaoClient& client = g_TaobaoClient,
                                     const CCredentialList& list = g_CredentialList);

/// The confirmed success of RefundsAgree.
inline constexpr ApiResult kRefundAgreed = 1;

/// Agrees the refund of its exact amount in fen. kRefundAgreed when the
/// platform reports it done, kApiCancelled when it reports it not done, 0
/// when the answer has no refund result, else the call's code. An amount
/// that is not a yuan text sends nothing and gives kApiCancelled.
ApiResult RefundsAgree(const std::wstring& nick, const RefundApplicationRecord& record,
                       ManualResetEvent* stop, CTaobaoClient& client = g_TaobaoClient,
                       const CCredentialList& list = g_CredentialList);
