/*
 * Pins the texts shown for trade codes, for the refund state and for package operations.
 * GetTradeCodeText takes a field name and a code: the field picks the table, and the code is then
 * looked up in it exactly as spelled. The first two tests run known codes, then missing and
 * unknown ones, through the same row type. The last two cover IsRefundActive and
 * GetPackageOperText, which take a single value and no field.
 */
#include "db/TradeCodeTexts.h"

#include "common/TextConversion.h"

#include <gtest/gtest.h>

namespace {

struct CodeCase {
    const wchar_t* field;
    const wchar_t* code; ///< null: no code given
    const wchar_t* text;
};

// Two codes may share one text: WAIT_BUYER_PAY and ALL_WAIT_PAY both read 等待买家付款, so a text cannot
// be turned back into its code. The seller_flag row expects its value back as it is.
TEST(TradeCodeTextsTest, CodesOfEachTable)
{
    const CodeCase cases[] = {
        {L"status", L"TRADE_NO_CREATE_PAY", L"没有创建支付宝交易"},
        {L"status", L"WAIT_BUYER_PAY", L"等待买家付款"},
        {L"status", L"ALL_WAIT_PAY", L"等待买家付款"},
        {L"status", L"WAIT_SELLER_SEND_GOODS", L"等待卖家发货"},
        {L"status", L"WAIT_BUYER_CONFIRM_GOODS", L"等待买家确认收货"},
        {L"status", L"TRADE_BUYER_SIGNED", L"买家已签收,货到付款专用"},
        {L"status", L"TRADE_FINISHED", L"交易成功"},
        {L"status", L"TRADE_CLOSED", L"交易关闭"},
        {L"status", L"TRADE_CLOSED_BY_TAOBAO", L"交易被平台关闭"},
        {L"status", L"ALL_CLOSED", L"交易被关闭"},
        {L"status", L"SELLER_CONSIGNED_PART", L"卖家部分发货"},
        {L"type", L"fixed", L"一口价"},
        {L"type", L"guarantee_trade", L"一口价、拍卖"},
        {L"type", L"shopex_trade", L"ShopEX交易"},
        {L"type", L"pre_auth_type", L"预售0元购"},
        {L"type", L"step", L"分阶段付款"},
        {L"shipping_type", L"ems", L"EMS"},
        {L"shipping_type", L"free", L"自己联系"},
        {L"shipping_type", L"virtual", L"虚拟物品"},
        {L"refund_status", L"WAIT_SELLER_AGREE", L"买家已经申请退款，等待卖家同意"},
        {L"refund_status", L"SELLER_REFUSE_BUYER", L"卖家拒绝退款"},
        {L"refund_status", L"CLOSED", L"退款关闭"},
        {L"refund_status", L"SUCCESS", L"退款成功"},
        {L"refund_status", L"NO_REFUND", L"无退"},
        {L"step_trade_status", L"FRONT_NOPAID_FINAL_NOPAID", L"定金未付尾款未付"},
        {L"step_trade_status", L"FRONT_PAID_FINAL_PAID", L"定金和尾款都付"},
        {L"seller_flag", L"3", L"3"},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(WideToUtf8A(c.code));
        EXPECT_EQ(GetTradeCodeText(c.field, c.code), c.text);
    }
}

TEST(TradeCodeTextsTest, MissingUnknownAndMiswrittenCodes)
{
    // A null code gives a default that depends on the field: its own text for status, a shared one
    // for the four type-like fields, and empty text for seller_flag. An unknown code in a known
    // field comes back unchanged and unescaped, while an unknown or null field gives empty text
    // even for a code that status knows.
    const CodeCase cases[] = {
        {L"status", nullptr, L"未知状态"},
        {L"type", nullptr, L"未知类型"},
        {L"shipping_type", nullptr, L"未知类型"},
        {L"refund_status", nullptr, L"未知类型"},
        {L"step_trade_status", nullptr, L"未知类型"},
        {L"seller_flag", nullptr, L""},
        {L"status", L"", L""}, // an empty code is not "no code"
        {L"refund_status", L"", L""},
        {L"status", L"wait_buyer_pay", L"wait_buyer_pay"}, // codes are case-sensitive
        {L"type", L"FIXED", L"FIXED"},
        {L"status", L"<b>&'", L"<b>&'"},
        {L"Status", L"WAIT_BUYER_PAY", L""}, // so are field names
        {L"trade_status", L"WAIT_BUYER_PAY", L""},
        {nullptr, L"WAIT_BUYER_PAY", L""},
    };
    for (const CodeCase& c : cases) {
        // Either pointer can be null in this table, so the trace puts in "(null)" before
        // converting.
        SCOPED_TRACE(WideToUtf8A(c.field ? c.field : L"(null)") + " " +
                     WideToUtf8A(c.code ? c.code : L"(null)"));
        EXPECT_EQ(GetTradeCodeText(c.field, c.code), c.text);
    }
}

TEST(TradeCodeTextsTest, RefundIsActiveUnlessExactlyNoRefundOrClosed)
{
    EXPECT_FALSE(IsRefundActive(L"NO_REFUND"));
    EXPECT_FALSE(IsRefundActive(L"CLOSED"));
    // The comparison is exact, so lower case, a trailing space or empty text all count as active,
    // and so does a refund that has ended in SUCCESS.
    for (const wchar_t* active : {L"", L"closed", L"SUCCESS", L"WAIT_SELLER_AGREE", L"CLOSED "})
        EXPECT_TRUE(IsRefundActive(active)) << WideToUtf8A(active);
}

TEST(TradeCodeTextsTest, OperationTypeTexts)
{
    // 1 to 7 are the known operations; 0 and 8 sit just outside both ends and -1 checks a negative
    // number.
    const std::pair<int, const wchar_t*> cases[] = {
        {1, L"生成包裹"},   {2, L"打印快递单"}, {3, L"打印发货单"}, {4, L"生成面单号"},
        {5, L"取消面单号"}, {6, L"隐藏信息"},   {7, L"发货"},       {0, L"未知操作"},
        {8, L"未知操作"},   {-1, L"未知操作"},
    };
    for (const auto& [type, text] : cases) {
        SCOPED_TRACE(type);
        EXPECT_EQ(GetPackageOperText(type), text);
    }
}

} // namespace
