#pragma once

// Sending one failed gift parcel of the gift list again: the shared gift
// send step (the platform's offline sending, repeated with identification
// codes when asked for; the order marked shipped; the parcel's state, time
// and memo stored), and what the list's row shows afterwards. Blocks its
// thread during the platform call.

#include "goods/GiftPlatformSend.h"
#include "goods/GiftReportRecord.h"

#include <string>

inline constexpr const wchar_t* kGiftSentText = L"发货成功";
inline constexpr const wchar_t* kGiftSendFailedText = L"发货失败";
inline constexpr const wchar_t* kGiftSendUnknownText = L"发货结果未知";
inline constexpr const wchar_t* kGiftSentNotStoredText = L"平台发货成功，本地更新失败";

/// What the row shows for a sending's result; row is the parcel after the
/// send step (its memo and time). A sent parcel whose trade or row could not
/// be stored says so in its memo.
GiftReconsignOutcome GiftReconsignOutcomeOf(const GiftSendResult& result,
                                            const GiftPackageRow& row);

/// The whole re-consignment of the parcel (id, shop, order, waybill and
/// company filled) at time now.
GiftReconsignOutcome ReconsignGiftParcel(GiftPackageRow row, const std::wstring& now,
                                         ManualResetEvent* cancel, CUserDB* giftDB,
                                         const PlatformCallContext& context);
