/*
 * Turns one gift order without a platform order into a paid waybill and a stored parcel row. The
 * two order builders settle which shop texts go to the site and which go into the row; the request
 * and row builders then map that order, and ApplyGiftSupplementOrder runs the sequence. Its steps
 * are ordered around the charge: open the gift database, look for a kept waybill, call the site,
 * keep the number, insert the row, forget the kept number. Each early return leaves the default
 * outcome NoWaybill, except the failed insert, which reports NotStored.
 */
#include "goods/GiftSupplementOrder.h"

#include "common/Log.h"
#include "common/ManualResetEvent.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/UserDB.h"
#include "goods/GiftKeptWaybill.h"
#include "goods/GiftSiteClient.h"
#include "packages/PackageStore.h"
#include "packages/UnstoredWaybills.h"

GiftSupplementOrder
TypedGiftSupplementOrder(const std::wstring& orderNo, const SupplementReceiver& receiver,
                         const std::wstring& sellerNick, const std::wstring& buyerNick,
                         const std::function<std::wstring(const std::wstring& nick)>& userIdOfNick)
{
    // The values follow the member order of GiftSupplementOrder. The typed nick appears twice,
    // once for the request and once for the row; without a lookup function the shop id stays
    // empty.
    return {orderNo,    receiver,   userIdOfNick ? userIdOfNick(sellerNick) : std::wstring(),
            sellerNick, sellerNick, buyerNick};
}

GiftSupplementOrder ImportedGiftSupplementOrder(const std::wstring& orderNo,
                                                const SupplementReceiver& receiver)
{
    // The last two values are the row's seller and buyer, left empty although the request carries
    // a seller nick.
    return {orderNo, receiver, L"0", kImportedSupplementSellerNick, L"", L""};
}

// Receiver town, oaid and the verification fields are not assigned and so stay empty.
GiftWaybillRequest BuildGiftSupplementRequest(const GiftSupplementOrder& order,
                                              const GiftExpressInfo& express,
                                              const SenderInfo& sender)
{
    const SupplementReceiver& to = order.receiver;
    GiftWaybillRequest request;
    request.type = L"TB";
    request.express_code = express.express_code;
    request.goods_code = express.goods_code;
    request.sender_city = sender.sender_city;
    request.sender_detail = sender.sender_detail;
    request.sender_district = sender.sender_district;
    request.sender_provice = sender.sender_provice;
    request.sender_town = sender.sender_town;
    request.sender_mobile = sender.sender_mobile;
    request.sender_name = sender.sender_name;
    request.sender_phone = sender.sender_phone;
    request.tids = order.orderNo;
    request.shop_id = order.requestShopId;
    request.seller_nick = order.requestSellerNick;
    request.receiver_city = to.city;
    request.receiver_detail = to.address;
    request.receiver_district = to.district;
    request.receiver_provice = to.state;
    request.receiver_mobile = to.mobile;
    request.receiver_name = to.name;
    request.receiver_phone = to.phone;
    // Name, mobile and address joined by commas, for example "Li,138,Road 1". An empty part still
    // leaves its comma.
    request.receiver_mask_addr = to.name + L"," + to.mobile + L"," + to.address;
    return request;
}

GiftPackageRow BuildGiftSupplementRow(const GiftSupplementOrder& order,
                                      const GiftExpressInfo& express,
                                      const WaybillReplyRecord& reply, const std::wstring& now)
{
    const SupplementReceiver& to = order.receiver;
    GiftPackageRow row;
    row.express_code = express.express_code;
    row.goods_code = express.goods_code;
    row.express_name = express.express_name;
    row.goods_name = express.goods_name;
    // The row holds one total: express 250 and goods 120 give 370.
    row.price = express.express_price + express.goods_price;
    row.seller_nick = order.rowSellerNick;
    row.buyer_nick = order.rowBuyerNick;
    row.tids = order.orderNo;
    row.receiver_city = to.city;
    row.receiver_detail = to.address;
    row.receiver_district = to.district;
    row.receiver_provice = to.state;
    row.receiver_mobile = to.mobile;
    row.receiver_name = to.name;
    row.receiver_phone = to.phone;
    // Both codes come from the reply, whether the site has just filled it or it was taken over
    // from a kept waybill.
    row.cp_code = reply.position2;
    row.waybill_code = reply.position3;
    row.consign_status = GiftConsignStatus::kNone;
    row.consign_time = now;
    row.memo = kGiftSupplementMemo;
    return row;
}

// The db pointer must be set, and so must site unless a kept waybill is reused; cancel and tradeDB
// may be null.
GiftSupplementResult ApplyGiftSupplementOrder(const GiftSupplementOrder& order,
                                              const GiftExpressInfo& express,
                                              const SenderInfo& sender,
                                              const GiftSupplementServices& services)
{
    GiftSupplementResult result;
    if (!services.db->OpenOnce(L"tbgift", 102)) {
        result.errorText = L"打开礼品数据库失败";
        return result;
    }
    const GiftWaybillRequest request = BuildGiftSupplementRequest(order, express, sender);
    GiftWaybillBeforeBuying before;
    // Without a trade database nothing kept is looked up.
    if (services.tradeDB != nullptr)
        before = CheckKeptGiftWaybill(*services.tradeDB, *services.db, request);
    if (before.step == GiftWaybillBeforeBuying::Step::Refuse) {
        result.errorText = before.refusal;
        return result;
    }
    // For a reuse this already holds the company code and number; otherwise GetWaybill fills it.
    WaybillReplyRecord reply = before.reply;
    std::wstring error;
    // A reuse counts as a successful call, so the site is not asked and nothing new is charged.
    const ApiResult called =
        before.step == GiftWaybillBeforeBuying::Step::Reuse
            ? kApiOk
            : services.site->GetWaybill(request, services.cancel, reply, &error);
    // kApiCancelled also stands for server-side errors: the event tells a stop.
    if (called != kApiOk && services.cancel != nullptr && services.cancel->IsSet()) {
        // The answer was dropped, not the order: the site may have charged it.
        LogError("gift supplementary order %ls stopped during its waybill call",
                 order.orderNo.c_str());
        result.errorText =
            L"已停止，礼品站可能已为订单" + order.orderNo + L"出了面单，请到礼品网核对";
        return result;
    }
    if (called != kApiOk) {
        result.errorText = error;
        return result;
    }
    // The waybill exists from here on. The stop event is no longer looked at, so a stop arriving
    // now still lets the parcel be stored.
    result.waybillCode = reply.position3;
    // Kept before the insert, so the number is already on record if the insert fails or the
    // program ends in between. The result only shapes the message below.
    const bool kept =
        services.tradeDB != nullptr && KeepGiftWaybillOfRequest(*services.tradeDB, request, reply);
    const int id = services.db->InsertGiftPackage(
        L"", BuildGiftSupplementRow(order, express, reply, FormatNow()));
    if (id <= 0) {
        LogError("gift supplementary order %s with waybill %s could not be stored",
                 WideToUtf8A(order.orderNo).c_str(), WideToUtf8A(result.waybillCode).c_str());
        result.outcome = GiftSupplementOutcome::NotStored;
        result.errorText =
            services.tradeDB != nullptr
                ? std::wstring(kPackageNotStoredText) + L"；" +
                      UnstoredGiftWaybillText(result.waybillCode, order.orderNo, kept)
                : PackageNotStoredText(result.waybillCode);
        return result;
    }
    // Only after the row is stored; forgetting earlier would leave the number in neither database
    // if the insert failed.
    if (services.tradeDB != nullptr)
        ForgetKeptGiftWaybill(*services.tradeDB, result.waybillCode);
    result.outcome = GiftSupplementOutcome::Stored;
    result.rowId = id;
    return result;
}

std::wstring GiftWaybillFailedText(const std::wstring& errorText)
{
    return L"获取面单失败，错误：" + errorText;
}
