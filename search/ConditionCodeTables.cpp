/*
 * Pairs the codes stored for trade status, refund status and seller flag with their captions and
 * hands the tables out as spans over static arrays, which stay valid for the whole run. OfField
 * picks a table by condition field id, and FindConditionCode leads from a caption back to its
 * code.
 */
#include "search/ConditionCodeTables.h"

#include <array>

namespace {

// The order here is the order of the choices in a check list. Stored conditions hold the captions,
// not the codes, so a changed caption no longer matches conditions saved with the old one.
constexpr std::array<ConditionCode, 9> kTradeStatus{{
    {L"WAIT_BUYER_PAY", L"等待买家付款"},
    {L"WAIT_SELLER_SEND_GOODS", L"等待卖家发货"},
    {L"SELLER_CONSIGNED_PART", L"卖家部分发货"},
    {L"WAIT_BUYER_CONFIRM_GOODS", L"等待买家确认收货"},
    {L"TRADE_BUYER_SIGNED", L"买家已签收（货到付款专用）"},
    {L"TRADE_FINISHED", L"交易成功"},
    {L"TRADE_CLOSED", L"交易关闭"},
    {L"TRADE_CLOSED_BY_TAOBAO", L"交易被平台关闭"},
    {L"TRADE_NO_CREATE_PAY", L"没有创建外部交易（支付宝交易）"},
}};

constexpr std::array<ConditionCode, 7> kRefundStatus{{
    {L"WAIT_SELLER_AGREE", L"买家已经申请退款，等待卖家同意"},
    {L"WAIT_BUYER_RETURN_GOODS", L"卖家已经同意退款，等待买家退货"},
    {L"WAIT_SELLER_CONFIRM_GOODS", L"买家已经退货，等待卖家确认收货"},
    {L"SELLER_REFUSE_BUYER", L"卖家拒绝退款"},
    {L"CLOSED", L"退款关闭"},
    {L"SUCCESS", L"退款成功"},
    {L"NO_REFUND", L"无退款"},
}};

constexpr std::array<ConditionCode, 11> kSellerFlag{{
    {L"1", L"红旗"},
    {L"2", L"黄旗"},
    {L"3", L"绿旗"},
    {L"4", L"蓝旗"},
    {L"5", L"紫旗"},
    {L"6", L"橙色"},
    {L"7", L"浅蓝"},
    {L"8", L"浅粉"},
    {L"9", L"深绿"},
    {L"10", L"桃红"},
    {L"0", L"灰旗"},
}};

} // namespace

ConditionCodeTable ConditionCodeTables::TradeStatus()
{
    return kTradeStatus;
}

ConditionCodeTable ConditionCodeTables::RefundStatus()
{
    return kRefundStatus;
}

ConditionCodeTable ConditionCodeTables::SellerFlag()
{
    return kSellerFlag;
}

ConditionCodeTable ConditionCodeTables::OfField(int fieldid)
{
    switch (fieldid) {
    case 4:
        return kTradeStatus;
    case 5:
        return kRefundStatus;
    case 24:
        return kSellerFlag;
    default:
        // The empty span lets callers loop over the result without a test.
        return {};
    }
}

std::optional<std::wstring_view> FindConditionCode(ConditionCodeTable table,
                                                   std::wstring_view caption)
{
    // "退款成功" gives "SUCCESS" in the refund table but nothing in the trade status table, so the
    // table must belong to the field.
    for (const ConditionCode& entry : table) {
        if (entry.caption == caption)
            return entry.code;
    }
    return std::nullopt;
}
