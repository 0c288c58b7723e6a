#pragma once

// What every order consignment task shares: finding the shop that owns an
// order number, the send and re-send calls with their success test, and the
// two local write-backs. All of it runs on a task window's worker thread and
// blocks it; nothing here opens a window. The trade database is the
// context's (the program's: g_TradeDB, opened as "tbtrade" on first use).

#include "common/JobSink.h"
#include "net/PlatformCallContext.h"

#include <string>

class ManualResetEvent;

/// Send: the first consignment of waiting orders. Resend: a new company and
/// waybill number for orders already shipped.
enum class ConsignMode { Send, Resend };

/// The shop choice that makes each order's shop come from the local trades.
inline constexpr const wchar_t* kAllShopsChoice = L"所有店铺:根据订单号匹配";

inline constexpr const wchar_t* kSendNotFoundText =
    L"没有匹配到本地数据库订单信息，原因：1、当前订单有退换货，2、当前订单没有被下载到本地，3、导入"
    L"的订单号错误";
inline constexpr const wchar_t* kResendNotFoundText =
    L"没有匹配到本地数据库订单信息，原因：1、当前订单有退换货或者未发货状态，2、当前订单没有被下载"
    L"到本地，3、导入的订单号错误";
/// The local lookup of an order's shop could not run.
inline constexpr const wchar_t* kShopLookupFailedText = L"查询本地数据库订单失败，跳过该订单";
/// The platform accepted the consignment but the local trade was not updated.
inline constexpr const wchar_t* kLocalUpdateFailedText = L"平台发货成功，本地更新失败";

/// The mode's not-found text (without a line ending).
const wchar_t* NotFoundText(ConsignMode mode);

struct OrderShop {
    enum class Status { Found, NotFound, LookupFailed };
    Status status = Status::NotFound;
    std::wstring nick;
};

/// A shop text other than kAllShopsChoice is the nick itself (no database
/// access). With kAllShopsChoice: the seller of the trade with this tid that
/// has a sub-order without an active refund (NO_REFUND, CLOSED) which waits
/// for shipment (Send) or no longer waits (Resend).
OrderShop ResolveOrderShop(const std::wstring& shopText, const std::wstring& tid, ConsignMode mode,
                           const PlatformCallContext& context = DefaultPlatformCallContext());

/// The offline send of the trade's waiting sub-orders (Send: the whole trade
/// unless WaitingSubOrderList, net/LogisticsCalls.h, names them) or the
/// re-send (Resend); true
/// only when the platform confirmed it. The reason of a failure is
/// ConsignmentErrorText() right after the call.
bool SendOrderConsignment(ConsignMode mode, const std::wstring& nick, const std::wstring& tid,
                          const std::wstring& waybillCode, const std::wstring& companyCode,
                          ManualResetEvent* stop,
                          const PlatformCallContext& context = DefaultPlatformCallContext());
/// The platform's readable reason of the last failed consignment call.
std::wstring ConsignmentErrorText();

/// In one transaction stamped with the platform time: every sub-order of the
/// tid but those a send leaves out (waiting under an active refund, closed)
/// gets the waybill, the company code, the company's name (logistics_company, from the
/// platform's company list, else the code) and the shipped status; the trade gets the shipped
/// status (its dbmodified stays). False when the database could not be opened or the transaction
/// failed.
bool SaveWaybillConsignment(const std::wstring& tid, const std::wstring& waybillCode,
                            const std::wstring& companyCode,
                            const PlatformCallContext& context = DefaultPlatformCallContext());

/// The trade (by its row id) and its sub-orders become shipped, stamped with
/// the local time; waybills untouched. One transaction; false when it failed
/// (nothing is written then).
bool SaveStatusConsignment(int64_t tradeId, const std::wstring& tid,
                           const PlatformCallContext& context = DefaultPlatformCallContext());

/// One order of an order and waybill list: resolves the shop, consigns and
/// writes back, reporting each outcome as one line of the sink.
void ConsignOrderByWaybill(IJobSink& sink, ConsignMode mode, const std::wstring& shopText,
                           const std::wstring& tid, const std::wstring& waybillCode,
                           const std::wstring& companyCode, ManualResetEvent* stop,
                           const PlatformCallContext& context = DefaultPlatformCallContext());

/// Makes sure the sub-orders can be found by tid without a scan (older trade
/// databases lack the index); cheap once the index exists. Run at the start
/// of each consignment run.
void EnsureTradeOrderTidIndex(const PlatformCallContext& context = DefaultPlatformCallContext());
