#pragma once

// Sending one failed gift parcel again: the platform's offline sending of
// the parcel's order with its waybill (repeated with the identification
// codes when the platform asks for them), then the local write-back: on
// success the order's trade and sub-order rows (one transaction), in every
// case the parcel's state, time and memo. The platform call blocks its
// thread; the write-back runs on any thread that may use the databases.

#include "db/UserDB.h"
#include "goods/GiftReportRecord.h"
#include "net/ApiResult.h"
#include "net/PlatformCallContext.h"

#include <string>

class ManualResetEvent;

inline constexpr const wchar_t* kGiftSentText = L"发货成功";
inline constexpr const wchar_t* kGiftSendFailedText = L"发货失败";
inline constexpr const wchar_t* kGiftSentNotStoredText = L"平台发货成功，本地更新失败";

/// The platform call: kLogisticsSent when the platform accepted the
/// sending; otherwise the reason is in g_LogisticsErrorText.
ApiResult SendGiftParcelAtPlatform(const GiftPackageRow& row, ManualResetEvent* cancel,
                                   const PlatformCallContext& context);

/// "begin transaction;", the waybill, company, times and shipped state on
/// every sub-order of the order, the shipped state on the trade, "commit;".
std::wstring BuildGiftTradeShippedSql(const GiftPackageRow& row, const std::wstring& now);

/// Writes the result of the platform call and says what the row shows. A
/// missing database (null) or a failed write leaves stored false; a sent
/// parcel whose writes failed says so in its memo.
GiftReconsignOutcome StoreGiftReconsignResult(GiftPackageRow row, bool sent,
                                              const std::wstring& reason, const std::wstring& now,
                                              CUserDB* tradeDB, CUserDB* giftDB);
