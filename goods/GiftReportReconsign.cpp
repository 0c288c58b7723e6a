/*
 * Runs the shared send step on its own copy of the parcel, then turns the result and the copy's
 * memo and time into what the list row shows.
 */
#include "goods/GiftReportReconsign.h"

GiftReconsignOutcome GiftReconsignOutcomeOf(const GiftSendResult& result, const GiftPackageRow& row)
{
    GiftReconsignOutcome outcome;
    outcome.sent = result.sent;
    // An unsent parcel counts as stored once its row is written; a sent one needs its trade
    // written too.
    outcome.stored = result.rowStored && (!result.sent || result.tradeStored);
    outcome.consignTime = row.consign_time;
    outcome.statusText = result.sent      ? kGiftSentText
                         : result.unknown ? kGiftSendUnknownText
                                          : kGiftSendFailedText;
    outcome.memo = result.sent && !outcome.stored ? kGiftSentNotStoredText : row.memo;
    return outcome;
}

GiftReconsignOutcome ReconsignGiftParcel(GiftPackageRow row, const std::wstring& now,
                                         ManualResetEvent* cancel, CUserDB* giftDB,
                                         const PlatformCallContext& context)
{
    const GiftSendResult result = SendGiftParcel(row, now, cancel, giftDB, context);
    return GiftReconsignOutcomeOf(result, row);
}
