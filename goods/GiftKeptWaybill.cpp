/*
 * Decides whether an order may buy a gift waybill, reuses one left by an earlier run, or is
 * refused. CheckKeptGiftWaybill comes before the purchase, KeepGiftWaybillOfRequest before the
 * parcel is stored, and ForgetKeptGiftWaybill after it. Check and keep both use GiftRequestDigest,
 * which is how an unchanged request is recognised.
 */
#include "goods/GiftKeptWaybill.h"

#include "common/Digest.h"
#include "common/Log.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/QueryRows.h"
#include "db/UserDB.h"
#include "packages/UnstoredWaybills.h"
#include "packages/WaybillLedger.h"

namespace {

GiftWaybillBeforeBuying Refusal(std::wstring text)
{
    GiftWaybillBeforeBuying before;
    before.step = GiftWaybillBeforeBuying::Step::Refuse;
    before.refusal = std::move(text);
    return before;
}

} // namespace

std::wstring GiftRequestDigest(const GiftWaybillRequest& request)
{
    // Names and line ends keep a value from running into the next field.
    std::string text;
    // The digest depends on the table's names and order; changing either makes waybills kept
    // earlier look like those of another request.
    for (const auto& field : kGiftWaybillRequestFields)
        text += std::string(field.name) + '=' + WideToUtf8A(request.*field.field) + '\n';
    return Utf8ToWide(Md5HexOfString(text.c_str()));
}

GiftWaybillBeforeBuying CheckKeptGiftWaybill(CUserDB& tradeDB, CUserDB& giftDB,
                                             const GiftWaybillRequest& request)
{
    const KeptGiftWaybill kept =
        FindKeptGiftWaybill(tradeDB, request.tids, GiftRequestDigest(request));
    // No second waybill is bought on a guess.
    const std::wstring unreadable = L"读取未取消面单失败，未申请面单，订单号：" + request.tids;
    if (kept.match == KeptGiftWaybill::Match::None)
        return {};
    if (kept.match == KeptGiftWaybill::Match::Unreadable)
        return Refusal(unreadable);

    const std::wstring named =
        L"订单号：" + request.tids + L" 面单号：" + kept.cpCode + L":" + kept.waybillCode;
    // Only the row count matters, so the callback is empty: 0 or 1 because of the limit, negative
    // when the query failed.
    const int parcels = ForEachRow(giftDB,
                                   L"select 1 from package where waybill_code=" +
                                       SqlQuote(kept.waybillCode) + L" limit 1;",
                                   "gift parcel of a kept waybill", [](const auto&, int) {});
    if (parcels < 0)
        return Refusal(unreadable);
    // Tested before OtherRequest, so an order whose parcel is already stored is reported as a
    // repeat even if its request has changed since.
    if (parcels > 0) {
        ForgetKeptGiftWaybill(tradeDB, kept.waybillCode);
        return Refusal(L"重复申请面单，移步历史清单里查看。" + named);
    }
    if (kept.match == KeptGiftWaybill::Match::OtherRequest)
        return Refusal(L"重复申请面单，" + named +
                       L"未能保存，此后收件人或物流已改；请到礼品网使用或取消该面单");
    GiftWaybillBeforeBuying before;
    before.step = GiftWaybillBeforeBuying::Step::Reuse;
    // These are the same two positions KeepGiftWaybillOfRequest reads, so a reused reply can be
    // kept again like a bought one.
    before.reply.position2 = kept.cpCode;
    before.reply.position3 = kept.waybillCode;
    return before;
}

bool KeepGiftWaybillOfRequest(CUserDB& tradeDB, const GiftWaybillRequest& request,
                              const WaybillReplyRecord& reply)
{
    return KeepGiftSiteWaybill(tradeDB, reply.position2, reply.position3, request.tids,
                               GiftRequestDigest(request));
}

void ForgetKeptGiftWaybill(CUserDB& tradeDB, const std::wstring& waybillCode)
{
    // A failure is only logged; the order's next check finds the stored parcel and tries again to
    // forget the number.
    if (!ForgetUncancelledWaybill(tradeDB, waybillCode))
        LogError("gift waybill %s is stored but still listed as kept",
                 WideToUtf8A(waybillCode).c_str());
}
