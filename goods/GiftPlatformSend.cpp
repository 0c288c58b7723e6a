/*
 * Sends a parcel's order to the platform, settles whether it was accepted, refused or left
 * unknown, and records that in both databases. SendGiftParcel updates the caller's row first, then
 * the trade if accepted, and the parcel row last. The two stores are independent, and the result
 * reports each separately from the sending itself.
 */
#include "goods/GiftPlatformSend.h"

#include "common/ManualResetEvent.h"
#include "common/TextConversion.h"
#include "db/BoundStatement.h"
#include "db/UserDB.h"
#include "net/LogisticsCalls.h"
#include "net/PlatformTradeState.h"

namespace {
constexpr const wchar_t* kShipped = L"WAIT_BUYER_CONFIRM_GOODS";

// A refusal may answer a second sending of a trade the first one shipped.
bool ShippedAtPlatform(const GiftPackageRow& row, ManualResetEvent* cancel,
                       const PlatformCallContext& context)
{
    const std::vector<std::wstring> oids = LoadTradeOids(row.tids, context);
    // Without sub-order ids the platform is not asked, and the refusal stands.
    return !oids.empty() &&
           AskPlatformTradeState(row.seller_nick, row.tids, oids, row.waybill_code, cancel, context)
                   .kind == PlatformTradeState::Kind::Shipped;
}

} // namespace

GiftSendResult SendGiftParcel(GiftPackageRow& row, const std::wstring& now,
                              ManualResetEvent* cancel, CUserDB* giftDB,
                              const PlatformCallContext& context)
{
    GiftSendResult result;
    result.sent =
        LogisticsOfflineSendWithIdentCodes(row.seller_nick, row.tids, row.waybill_code, row.cp_code,
                                           cancel, context) == kLogisticsSent;
    // Read before ShippedAtPlatform makes further platform calls, so that the memo gives the
    // reason of the sending itself.
    const std::wstring reason = g_LogisticsErrorText.Get();
    // The cancel event counts only when the sending was not confirmed; an accepted one stays
    // accepted even if the event is set by then.
    if (!result.sent && cancel != nullptr && cancel->IsSet())
        result.unknown = true;
    else if (!result.sent)
        result.sent = ShippedAtPlatform(row, cancel, context);
    row.consign_time = now;
    if (result.unknown) {
        row.consign_status = GiftConsignStatus::kUnknown;
        row.memo = kGiftSendUnknownMemo;
    } else if (result.sent) {
        row.consign_status = GiftConsignStatus::kSucceeded;
        row.memo = kGiftSentMemo;
        CUserDB* tradeDB = OpenTradeDB(context);
        result.tradeStored =
            tradeDB && SaveGiftTradeShipped(*tradeDB, row.tids, row.waybill_code, row.cp_code, now);
    } else {
        row.consign_status = GiftConsignStatus::kFailed;
        row.memo = kGiftSendFailedMemo + reason;
    }
    // Runs for all three outcomes. A null database or an update that touches no row leaves
    // rowStored false.
    result.rowStored = giftDB && giftDB->UpdateGiftPackageConsign(L"", row) > 0;
    return result;
}

bool SaveGiftTradeShipped(CUserDB& tradeDB, const std::wstring& tid,
                          const std::wstring& waybillCode, const std::wstring& companyCode,
                          const std::wstring& now)
{
    CWriteTransaction transaction(tradeDB);
    // The left-out condition is SQL text and has to be joined in; the values are bound, in the
    // order of the placeholders, with now standing for both consign_time and dbmodified.
    const std::string orderUpdate = "update tradeorder set waybill_code=?,cp_code=?,"
                                    "consign_time=?,dbmodified=?,status=? where tid=? and not " +
                                    WideToUtf8A(kSubOrdersLeftOutBySend) + ";";
    sqlite3_stmt* orders = transaction.Prepare(orderUpdate.c_str());
    sqlite3_stmt* trade = transaction.Prepare("update trade set status=? where tid=?;");
    // Zero updated sub-orders are accepted, but the trade itself must match a row. The chain stops
    // at the first failure, so Commit is reached only when both updates went through.
    return transaction.Run(
               orders, {waybillCode, companyCode, now, now, std::wstring(kShipped), tid}) >= 0 &&
           transaction.Run(trade, {std::wstring(kShipped), tid}) > 0 && transaction.Commit();
}
