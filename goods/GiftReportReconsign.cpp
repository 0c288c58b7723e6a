#include "goods/GiftReportReconsign.h"

#include "common/SqlLiteral.h"
#include "net/LogisticsCalls.h"

namespace {

constexpr const wchar_t* kShippedStatus = L"WAIT_BUYER_CONFIRM_GOODS";

} // namespace

ApiResult SendGiftParcelAtPlatform(const GiftPackageRow& row, ManualResetEvent* cancel,
                                   const PlatformCallContext& context)
{
    return LogisticsOfflineSendWithIdentCodes(row.seller_nick, row.tids, row.waybill_code,
                                              row.cp_code, cancel, context);
}

std::wstring BuildGiftTradeShippedSql(const GiftPackageRow& row, const std::wstring& now)
{
    const std::wstring tid = SqlQuote(row.tids);
    const std::wstring status = SqlQuote(kShippedStatus);
    return L"begin transaction;update tradeorder set waybill_code=" + SqlQuote(row.waybill_code) +
           L",cp_code=" + SqlQuote(row.cp_code) + L",consign_time=" + SqlQuote(now) +
           L",dbmodified=" + SqlQuote(now) + L",status=" + status + L" where tid=" + tid +
           L";update trade set status=" + status + L" where tid=" + tid + L";commit;";
}

GiftReconsignOutcome StoreGiftReconsignResult(GiftPackageRow row, bool sent,
                                              const std::wstring& reason, const std::wstring& now,
                                              CUserDB* tradeDB, CUserDB* giftDB)
{
    GiftReconsignOutcome outcome;
    outcome.sent = sent;
    outcome.consignTime = now;
    row.consign_time = now;
    if (sent) {
        row.consign_status = GiftConsignStatus::kSucceeded;
        row.memo = kGiftSentText;
        outcome.statusText = kGiftSentText;
        outcome.stored = tradeDB && tradeDB->ExecDMLWide(BuildGiftTradeShippedSql(row, now)) >= 0;
        // The parcel's row keeps the warning for later loads too.
        if (!outcome.stored)
            row.memo = kGiftSentNotStoredText;
    } else {
        row.consign_status = GiftConsignStatus::kFailed;
        row.memo = std::wstring(kGiftSendFailedText) + L"；" + reason;
        outcome.statusText = kGiftSendFailedText;
    }
    // The parcel's row is written either way; no changed row means it is gone.
    if (!giftDB || giftDB->UpdateGiftPackageConsign(L"", row) < 1)
        outcome.stored = false;
    outcome.memo = sent && !outcome.stored ? kGiftSentNotStoredText : row.memo;
    return outcome;
}
