#pragma once

// Telling the platform that a trade's goods have left: offline sending with
// a waybill number (repeated with identification codes when refused),
// sending without logistics, delivery by the seller's courier and
// re-sending; and the local list of logistics companies. Each call blocks
// the caller's thread (a consignment worker) until the platform answered or
// the platform client gave up; several workers may call at once. The stop
// event (may be null) ends the retry waits.
//
// The senders return kLogisticsSent when the answer confirms the sending
// (the member "success" of the ascp calls, "is_success" of the dummy send,
// the text "true" once trimmed),
// kApiCancelled when it does not ("平台未确认发货" in g_LogisticsErrorText),
// and otherwise the platform client's code
// with the reason in g_LogisticsErrorText. Every answered call is counted
// as a write call of the shop.

#include "net/CallErrorText.h"
#include "net/PlatformCallContext.h"

#include <string>
#include <vector>

class ManualResetEvent;

extern CCallErrorText g_LogisticsErrorText;

/// The platform confirmed the sending.
inline constexpr ApiResult kLogisticsSent = 1;

/// Why a send without its waybill number, or without its company, is not
/// made (the offline sends and the resend refuse it before any request).
inline constexpr const wchar_t* kEmptyWaybillText = L"快递单号不能为空";
inline constexpr const wchar_t* kNoCompanyText = L"请选择物流公司";

/// subTid: comma-separated sub-order ids, or null (or empty) for the whole trade.
ApiResult LogisticsOfflineSend(const std::wstring& sellerNick, const std::wstring& tid,
                               const wchar_t* subTid, const std::wstring& outSid,
                               const std::wstring& companyCode, ManualResetEvent* stop,
                               const PlatformCallContext& context = DefaultPlatformCallContext());

/// Offline sending of the trade (its waiting sub-orders listed when
/// WaitingSubOrderList names them); when the platform refuses the
/// consignment it is sent once more with the identification codes of the
/// sub-orders sent (the trade's stored ones for a whole trade), and that
/// answer counts.
ApiResult LogisticsOfflineSendWithIdentCodes(
    const std::wstring& sellerNick, const std::wstring& tid, const std::wstring& outSid,
    const std::wstring& companyCode, ManualResetEvent* stop,
    const PlatformCallContext& context = DefaultPlatformCallContext());

/// The trade needs no logistics.
ApiResult LogisticsDummySend(const std::wstring& sellerNick, const std::wstring& tid,
                             ManualResetEvent* stop,
                             const PlatformCallContext& context = DefaultPlatformCallContext());

/// Delivered by the seller's own courier.
ApiResult LogisticsSellerSend(const std::wstring& sellerNick, const std::wstring& tid,
                              const std::wstring& deliveryMobile, const std::wstring& deliveryName,
                              const std::wstring& feature, ManualResetEvent* stop,
                              const PlatformCallContext& context = DefaultPlatformCallContext());

/// Replaces the waybill of a trade already shipped.
ApiResult LogisticsConsignResend(const std::wstring& sellerNick, const std::wstring& tid,
                                 const std::wstring& outSid, const std::wstring& companyCode,
                                 ManualResetEvent* stop,
                                 const PlatformCallContext& context = DefaultPlatformCallContext());

/// The sub-orders of the trade that wait for their send without an active
/// refund, comma-separated, when the trade has others (refunding, closed,
/// shipped already): sent whole, the platform would mark those shipped too.
/// Empty: the whole trade (also when none waits, or the trade is not stored).
std::wstring WaitingSubOrderList(const std::wstring& tid, const PlatformCallContext& context);

/// The SQL condition on a tradeorder row that a send with WaitingSubOrderList
/// leaves out: waiting under an active refund, or closed. Such a row did not
/// leave, so a write-back of the send must not mark it shipped.
inline constexpr const wchar_t* kSubOrdersLeftOutBySend =
    L"((status='WAIT_SELLER_SEND_GOODS' and coalesce(refund_status,'NO_REFUND') not in "
    L"('NO_REFUND','CLOSED')) or status in ('TRADE_CLOSED','TRADE_CLOSED_BY_TAOBAO'))";

/// The trade's sub-order ids as the trade database returns them; empty when
/// there is none or the database cannot be read.
std::vector<std::wstring> LoadTradeOids(const std::wstring& tid,
                                        const PlatformCallContext& context);

/// Replaces logistics_companies by the platform's list, in one transaction,
/// and only from an answer that holds a non-empty list. With onlyIfMissing
/// nothing is asked while the table holds "EMS". kApiOk also when nothing
/// was asked; kApiBadAnswer for an answer without the list; kApiError when
/// the database cannot be opened or written.
ApiResult SyncLogisticsCompanies(bool onlyIfMissing,
                                 const PlatformCallContext& context = DefaultPlatformCallContext());
