#pragma once

// The waybill service's calls for the package builders, the waybill template
// dialogs and start-up: the seller's subscriptions and the standard templates
// kept in the trade database, the e-waybill application, the reachability
// check. Each blocks the calling thread for the whole exchange, retries
// included; the application and the check take an optional cancel event that
// ends them early. A failure leaves its readable text in g_WaybillErrorText.

#include "net/CallErrorText.h"
#include "net/CloudPrintApply.h"
#include "net/PlatformCallContext.h"

#include <functional>
#include <string>

extern CCallErrorText g_WaybillErrorText;

/// Error text of stored rows that could not be written or a database that
/// could not be opened.
inline constexpr const wchar_t* kWaybillRowsNotStoredText = L"保存电子面单数据失败";

/// Replaces the seller's cainiao_waybill rows by the companies of
/// "cainiao.waybill.ii.search", in one transaction. The rows stay as they
/// were when the call fails (its code), when the answer lacks the
/// subscription list (kApiBadAnswer) or when the rows cannot be written
/// (kApiError).
ApiResult
SyncWaybillSubscriptions(const std::wstring& sellerNick,
                         const PlatformCallContext& context = DefaultPlatformCallContext());

/// Replaces the standard template rows (type 1) by the answer of
/// "cainiao.cloudprint.stdtemplates.get" under the program's own
/// credential, with the same rules. With onlyWhenEmpty nothing is asked
/// while a standard template row exists.
ApiResult
SyncCloudPrintStdTemplates(bool onlyWhenEmpty,
                           const PlatformCallContext& context = DefaultPlatformCallContext());

/// Error text of an application left unsent because what it needs to be
/// found again could not be saved first.
inline constexpr const wchar_t* kWaybillRequestNotSavedText = L"保存面单申请记录失败，未申请面单";
/// Error text of a cancellation the service answered without confirming it.
inline constexpr const wchar_t* kWaybillCancelNotConfirmedText = L"平台未确认取消运单";

/// Sees an application's JSON text just before it is sent; false keeps it
/// unsent (the call then fails with kWaybillRequestNotSavedText).
using WaybillApplyGuard = std::function<bool(const std::wstring& applyJson)>;

/// "cainiao.waybill.ii.get": on kApiOk the response holds one item per
/// answered package (matched to the request by object id by the caller) and
/// the call is counted for the seller. On failure the error text is also the
/// response's message.
ApiResult ApplyCloudPrintWaybills(const std::wstring& sellerNick,
                                  const CloudPrintApplyRequest& request,
                                  CloudPrintApplyResponse& response,
                                  const PlatformCallContext& context = DefaultPlatformCallContext(),
                                  ManualResetEvent* cancel = nullptr,
                                  const WaybillApplyGuard& beforeSend = {});

/// The same call with an application's JSON text saved by a guard: the
/// service answers a package code it has seen with the number it issued for
/// it, so a request whose answer was lost learns its number this way.
ApiResult ReapplyCloudPrintWaybills(const std::wstring& sellerNick, const std::wstring& applyJson,
                                    CloudPrintApplyResponse& response,
                                    const PlatformCallContext& context);

/// "cainiao.waybill.ii.cancel" of one number of the seller's account: kApiOk
/// only when the answer's "cancel_result" is "true" (the call is counted
/// whenever the platform answered).
ApiResult CancelWaybillNumber(const std::wstring& sellerNick, const std::wstring& cpCode,
                              const std::wstring& waybillCode,
                              const PlatformCallContext& context = DefaultPlatformCallContext(),
                              ManualResetEvent* cancel = nullptr);

/// kReachable (1) when the company serves the receiver or the check itself
/// failed, so a build is never stopped by a failed check; kApiCancelled with
/// the reason when the answer says otherwise.
ApiResult JudgeReachableBatch(const std::wstring& sellerNick, const ReachableJudgeQuery& query,
                              std::wstring& reason,
                              const PlatformCallContext& context = DefaultPlatformCallContext(),
                              ManualResetEvent* cancel = nullptr);
