#pragma once

// Sending a gift parcel's order at the platform and recording the answer:
// the step the consignment of ticked trades and the gift list's
// re-consignment of a failed parcel share. The platform call blocks the
// calling thread until it is answered or given up; the cancel event (may be
// null) ends its retry waits.

#include "db/GiftRecords.h"
#include "net/PlatformCallContext.h"

#include <string>

class CUserDB;
class ManualResetEvent;

/// The memo of an accepted sending; a refusal's memo is kGiftSendFailedMemo
/// followed by the platform client's reason.
inline constexpr const wchar_t* kGiftSentMemo = L"发货成功";
inline constexpr const wchar_t* kGiftSendFailedMemo = L"发货失败；";
inline constexpr const wchar_t* kGiftSendUnknownMemo = L"发货已停止，结果未知，请重新发货核对";

struct GiftSendResult {
    bool sent = false;        ///< the platform accepted the sending (or had shipped it before)
    bool unknown = false;     ///< stopped after the sending went out: its outcome is not known
    bool tradeStored = false; ///< the trade and its sub-orders are marked shipped (only when sent)
    bool rowStored = false;   ///< the parcel row's sending result is stored
};

/// Sends the order row.tids of shop row.seller_nick with the row's waybill
/// (LogisticsOfflineSendWithIdentCodes: a refused consignment is repeated
/// once with the sub-orders' identification codes), then sets the row's
/// consign_status ("SUCCESSED", "FAILED", or "UNKNOWN" when the cancel event
/// stopped it while it was out), consign_time (now) and memo. A refusal of a
/// trade the platform shows shipped under the row's waybill (an earlier
/// sending went through) counts as accepted;
/// when accepted marks the trade shipped (SaveGiftTradeShipped on the
/// context's trade database); last stores the row's sending result in the
/// gift database (the row's id picks the row). giftDB may be null (nothing
/// stored there).
GiftSendResult SendGiftParcel(GiftPackageRow& row, const std::wstring& now,
                              ManualResetEvent* cancel, CUserDB* giftDB,
                              const PlatformCallContext& context = DefaultPlatformCallContext());

/// In one transaction: every sub-order of tid the send shipped (all but those
/// kSubOrdersLeftOutBySend names) gets the waybill number, the
/// company code, consign_time and dbmodified (now) and the status
/// "WAIT_BUYER_CONFIRM_GOODS"; the trade gets that status. False when any
/// statement failed or no trade row has the tid (nothing is stored then).
bool SaveGiftTradeShipped(CUserDB& tradeDB, const std::wstring& tid,
                          const std::wstring& waybillCode, const std::wstring& companyCode,
                          const std::wstring& now);
