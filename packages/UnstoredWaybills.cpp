/*
 * Settles waybill numbers that were issued but are not held by a stored package. A number found in
 * packageinfo is left in use; another is cancelled at the service, and if that fails it goes into
 * the ledger for RetryUncancelledWaybills. SettleLostWaybillApplications recovers numbers from
 * saved applications by sending them again and passes each through the same path. Gift-site
 * numbers are only kept, and FindKeptGiftWaybill offers them to their order again.
 */
#include "packages/UnstoredWaybills.h"

#include "common/Log.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/UserDB.h"
#include "net/WaybillCalls.h"
#include "packages/WaybillLedger.h"

namespace {

bool IsHeldByPackage(CUserDB& db, const std::wstring& waybillCode)
{
    return db.GetTableWide(L"select 1 from packageinfo where waybill_code=" +
                           SqlQuote(waybillCode) + L" limit 1;")
               .numRows() > 0;
}

} // namespace

bool IsWaybillRefusal(ApiResult code)
{
    return code == kApiError || code == kApiErrorHigh;
}

std::wstring SettleUnstoredWaybill(CUserDB& db, const std::wstring& account,
                                   const std::wstring& cpCode, const std::wstring& waybillCode,
                                   const PlatformCallContext& context)
{
    // Must come before the cancellation: otherwise a number already used by a stored package would
    // be cancelled.
    if (IsHeldByPackage(db, waybillCode))
        return L"面单号" + waybillCode + L"已由包裹使用";
    if (CancelWaybillNumber(account, cpCode, waybillCode, context) == kApiOk) {
        LogDebug("waybill %s of %s was not stored and is cancelled",
                 WideToUtf8A(waybillCode).c_str(), WideToUtf8A(account).c_str());
        // An earlier failed attempt may have put the number in the ledger; dropping it keeps it
        // from being retried.
        ForgetUncancelledWaybill(db, waybillCode);
        return L"面单号" + waybillCode + L"未能保存，已在平台取消";
    }
    const std::wstring reason = g_WaybillErrorText.Get();
    // The id is unused by the insert, and the empty creation time is replaced by the current time.
    const bool kept = KeepUncancelledWaybill(db, {0, account, waybillCode, cpCode, L""});
    // Texts as UTF-8: the log's formatting refuses wide text beyond ASCII.
    LogError("waybill %s of %s was not stored and could not be cancelled (%s)",
             WideToUtf8A(waybillCode).c_str(), WideToUtf8A(account).c_str(),
             kept ? "kept" : "NOT kept");
    return L"面单号" + waybillCode + L"未能保存，取消失败：" + reason +
           (kept ? L"；已记入未取消面单，请在包裹管理中取消" : L"；请在平台取消该面单");
}

bool KeepGiftSiteWaybill(CUserDB& tradeDB, const std::wstring& cpCode,
                         const std::wstring& waybillCode, const std::wstring& tids,
                         const std::wstring& requestDigest)
{
    return KeepUncancelledWaybill(
        tradeDB, {0, kGiftSiteWaybillAccount, waybillCode, cpCode, L"", tids, requestDigest});
}

std::wstring UnstoredGiftWaybillText(const std::wstring& waybillCode, const std::wstring& tids,
                                     bool kept)
{
    LogError("gift waybill %s of order %s was not stored (%s)", WideToUtf8A(waybillCode).c_str(),
             WideToUtf8A(tids).c_str(), kept ? "kept" : "NOT kept");
    return L"面单号" + waybillCode + L"未能保存，礼品站不能取消面单" +
           (kept ? L"；已记入未取消面单，该订单再次提交时使用此面单，不再需要请到礼品网取消"
                 : L"；请到礼品网取消该面单");
}

KeptGiftWaybill FindKeptGiftWaybill(CUserDB& tradeDB, const std::wstring& tids,
                                    const std::wstring& requestDigest)
{
    // Rows of older versions name no order: none is taken for an order.
    if (tids.empty())
        return {};
    std::vector<UncancelledWaybill> kept;
    // A failed read gets its own result, so it is not mistaken for an order with no number kept.
    if (!LoadUncancelledWaybillsOfOrder(tradeDB, kGiftSiteWaybillAccount, tids, kept))
        return {KeptGiftWaybill::Match::Unreadable};
    if (kept.empty())
        return {};
    // All rows are searched for the digest before falling back to the oldest. With digests A and B
    // kept, request B gets the second number as SameRequest, while request C gets the first as
    // OtherRequest.
    for (const UncancelledWaybill& waybill : kept) {
        if (waybill.requestDigest == requestDigest)
            return {KeptGiftWaybill::Match::SameRequest, waybill.cpCode, waybill.waybillCode};
    }
    return {KeptGiftWaybill::Match::OtherRequest, kept.front().cpCode, kept.front().waybillCode};
}

int SettleLostWaybillApplications(CUserDB& db, const PlatformCallContext& context)
{
    int settled = 0;
    for (const SavedWaybillApplication& saved : LoadWaybillApplications(db)) {
        CloudPrintApplyResponse response;
        const ApiResult code =
            ReapplyCloudPrintWaybills(saved.account, saved.applyJson, response, context);
        // Anything other than success or a refusal leaves the number's fate unknown, so the saved
        // application stays for another run.
        if (code != kApiOk && !IsWaybillRefusal(code))
            continue;
        // The returned text is not needed here; a number that cannot be cancelled is put in the
        // ledger by the call itself.
        for (const CloudPrintWaybillItem& item : response.items)
            SettleUnstoredWaybill(db, saved.account, saved.cpCode, item.waybill_code, context);
        // Counts applications, not numbers: one whose answer carries two numbers adds one.
        if (ForgetWaybillApplication(db, saved.packageCode))
            ++settled;
    }
    return settled;
}

int RetryUncancelledWaybills(CUserDB& db, const PlatformCallContext& context)
{
    int cancelled = 0;
    // The rows are loaded into a vector first, so deleting from the table inside the loop does not
    // disturb the iteration.
    for (const UncancelledWaybill& kept : LoadUncancelledWaybills(db)) {
        if (kept.account == kGiftSiteWaybillAccount)
            continue;
        // A number held by a package skips the service call. It leaves the ledger and is counted
        // just like a cancelled one.
        if (IsHeldByPackage(db, kept.waybillCode) ||
            CancelWaybillNumber(kept.account, kept.cpCode, kept.waybillCode, context) == kApiOk) {
            ForgetUncancelledWaybill(db, kept.waybillCode);
            ++cancelled;
        }
    }
    return cancelled;
}
