#include "goods/GiftKeptWaybill.h"

#include "common/Digest.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/UserDB.h"
#include "packages/UnstoredWaybills.h"
#include "packages/WaybillLedger.h"

std::wstring GiftRequestDigest(const GiftWaybillRequest& request)
{
    // Names and line ends keep a value from running into the next field.
    std::string text;
    for (const auto& field : kGiftWaybillRequestFields)
        text += std::string(field.name) + '=' + WideToUtf8A(request.*field.field) + '\n';
    return Utf8ToWide(Md5HexOfString(text.c_str()));
}

GiftWaybillBeforeBuying CheckKeptGiftWaybill(CUserDB& tradeDB, const GiftWaybillRequest& request)
{
    const KeptGiftWaybill kept =
        FindKeptGiftWaybill(tradeDB, request.tids, GiftRequestDigest(request));
    GiftWaybillBeforeBuying before;
    switch (kept.match) {
    case KeptGiftWaybill::Match::None:
        break;
    case KeptGiftWaybill::Match::SameRequest:
        before.step = GiftWaybillBeforeBuying::Step::Reuse;
        before.reply.position2 = kept.cpCode;
        before.reply.position3 = kept.waybillCode;
        break;
    case KeptGiftWaybill::Match::OtherRequest:
        before.step = GiftWaybillBeforeBuying::Step::Refuse;
        before.refusal = L"重复申请面单，订单号：" + request.tids + L" 面单号：" + kept.cpCode +
                         L":" + kept.waybillCode +
                         L"未能保存，此后收件人或物流已改；请到礼品网使用或取消该面单";
        break;
    case KeptGiftWaybill::Match::Unreadable:
        // No second waybill is bought on a guess.
        before.step = GiftWaybillBeforeBuying::Step::Refuse;
        before.refusal = L"读取未取消面单失败，未申请面单，订单号：" + request.tids;
        break;
    }
    return before;
}

std::wstring KeepGiftWaybillOfRequest(CUserDB& tradeDB, const GiftWaybillRequest& request,
                                      const WaybillReplyRecord& reply)
{
    return KeepUnstoredGiftWaybill(tradeDB, reply.position2, reply.position3, request.tids,
                                   GiftRequestDigest(request));
}

void ForgetReusedGiftWaybill(CUserDB& tradeDB, const std::wstring& waybillCode)
{
    if (!ForgetUncancelledWaybill(tradeDB, waybillCode))
        LogError("gift waybill %s is stored but still listed as kept",
                 WideToUtf8A(waybillCode).c_str());
}
