/*
 * Turns platform codes and operation numbers into display texts by searching constant tables.
 * GetTradeCodeText first picks a table by field name and then an entry by code, while
 * GetPackageOperText indexes its list directly by number.
 */
#include "db/TradeCodeTexts.h"

#include "db/OperLogType.h"

#include <cwchar>
#include <span>

namespace {

struct CodeText {
    const wchar_t* code;
    const wchar_t* text;
};

// Two codes may share a text, as WAIT_BUYER_PAY and ALL_WAIT_PAY do, so a text cannot be turned
// back into its code.
const CodeText kStatusTexts[] = {
    {L"TRADE_NO_CREATE_PAY", L"没有创建支付宝交易"},
    {L"WAIT_BUYER_PAY", L"等待买家付款"},
    {L"WAIT_SELLER_SEND_GOODS", L"等待卖家发货"},
    {L"WAIT_BUYER_CONFIRM_GOODS", L"等待买家确认收货"},
    {L"TRADE_BUYER_SIGNED", L"买家已签收,货到付款专用"},
    {L"TRADE_FINISHED", L"交易成功"},
    {L"TRADE_CLOSED", L"交易关闭"},
    {L"TRADE_CLOSED_BY_TAOBAO", L"交易被平台关闭"},
    {L"ALL_WAIT_PAY", L"等待买家付款"},
    {L"ALL_CLOSED", L"交易被关闭"},
    {L"SELLER_CONSIGNED_PART", L"卖家部分发货"},
};

const CodeText kTypeTexts[] = {
    {L"fixed", L"一口价"},
    {L"auction", L"拍卖"},
    {L"guarantee_trade", L"一口价、拍卖"},
    {L"auto_delivery", L"自动发货"},
    {L"independent_simple_trade", L"旺店入门版交易"},
    {L"independent_shop_trade", L"旺店标准版交易"},
    {L"ec", L"直冲"},
    {L"cod", L"货到付款"},
    {L"fenxiao", L"分销"},
    {L"game_equipment", L"游戏装备"},
    {L"shopex_trade", L"ShopEX交易"},
    {L"netcn_trade", L"万网交易"},
    {L"external_trade", L"统一外部交易"},
    {L"pre_auth_type", L"预售0元购"},
    {L"step", L"分阶段付款"},
};

const CodeText kShippingTypeTexts[] = {
    {L"ems", L"EMS"},       {L"express", L"快递"},     {L"post", L"平邮"},
    {L"free", L"自己联系"}, {L"virtual", L"虚拟物品"},
};

const CodeText kRefundStatusTexts[] = {
    {L"WAIT_SELLER_AGREE", L"买家已经申请退款，等待卖家同意"},
    {L"WAIT_BUYER_RETURN_GOODS", L"卖家已经同意退款，等待买家退货"},
    {L"WAIT_SELLER_CONFIRM_GOODS", L"买家已经退货，等待卖家确认收货"},
    {L"SELLER_REFUSE_BUYER", L"卖家拒绝退款"},
    {L"CLOSED", L"退款关闭"},
    {L"SUCCESS", L"退款成功"},
    {L"NO_REFUND", L"无退"},
};

const CodeText kStepTradeStatusTexts[] = {
    {L"FRONT_NOPAID_FINAL_NOPAID", L"定金未付尾款未付"},
    {L"FRONT_PAID_FINAL_NOPAID", L"定金已付尾款未付"},
    {L"FRONT_PAID_FINAL_PAID", L"定金和尾款都付"},
};

// The span only refers to its code table, so that table has to live as long as this entry; the
// static arrays above do.
struct FieldTable {
    const wchar_t* field;
    std::span<const CodeText> texts; ///< empty: the code is its own text
    const wchar_t* noCodeText;
};

const FieldTable kFieldTables[] = {
    {L"status", kStatusTexts, L"未知状态"},
    {L"type", kTypeTexts, L"未知类型"},
    {L"shipping_type", kShippingTypeTexts, L"未知类型"},
    {L"seller_flag", {}, L""},
    {L"refund_status", kRefundStatusTexts, L"未知类型"},
    {L"step_trade_status", kStepTradeStatusTexts, L"未知类型"},
};

// The position is the operation number less one, so the order must follow OperLogType. The
// assertion below catches a missing or extra text, but not two that are swapped.
const wchar_t* const kOperTexts[] = {L"生成包裹",   L"打印快递单", L"打印发货单", L"生成面单号",
                                     L"取消面单号", L"隐藏信息",   L"发货"};
static_assert(std::size(kOperTexts) == static_cast<int>(OperLogType::Shipped));

} // namespace

std::wstring GetTradeCodeText(const wchar_t* field, const wchar_t* code)
{
    if (field == nullptr)
        return {};
    for (const FieldTable& table : kFieldTables) {
        if (std::wcscmp(field, table.field) != 0)
            continue;
        // Null is handled before the search because wcscmp must not be given a null pointer.
        if (code == nullptr)
            return table.noCodeText;
        for (const CodeText& entry : table.texts) {
            if (std::wcscmp(code, entry.code) == 0)
                return entry.text;
        }
        // A code the table lacks stays visible as it is. For seller_flag the table is empty, so
        // the loop finds nothing and each code ends here.
        return code;
    }
    return {};
}

// Only the two listed codes count as inactive, so "SUCCESS", an empty status and an unknown code
// all give true.
bool IsRefundActive(const std::wstring& refundStatus)
{
    return refundStatus != L"NO_REFUND" && refundStatus != L"CLOSED";
}

std::wstring GetPackageOperText(int opertype)
{
    // Checked before the subtraction below: 1 reads the first text and 7 the last, while 0 and 8
    // get the fallback.
    if (opertype < 1 || opertype > static_cast<int>(std::size(kOperTexts)))
        return L"未知操作";
    return kOperTexts[opertype - 1];
}
