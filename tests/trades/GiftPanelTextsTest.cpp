/*
 * Checks the messages that refuse a gift supplement or a shipment, and the texts of the gift
 * panel. The conditions are tried in a fixed order and the first one that fails supplies the
 * message; an empty message means go ahead. The two builders vary just the fields that decide and
 * keep the others fixed.
 */
#include "trades/GiftPanelTexts.h"

#include <gtest/gtest.h>

namespace {

// The names stay set when a code is empty, so a refusal in such a case can come from the code
// alone.
GiftExpressInfo Express(const wchar_t* expressCode, const wchar_t* goodsCode)
{
    GiftExpressInfo express;
    express.express_code = expressCode;
    express.express_name = L"圆通";
    express.goods_code = goodsCode;
    express.goods_name = L"纸巾";
    return express;
}

SenderInfo Sender(const wchar_t* name, const wchar_t* mobile)
{
    SenderInfo sender;
    sender.sender_name = name;
    sender.sender_mobile = mobile;
    sender.sender_detail = L"文三路1号";
    return sender;
}

TEST(GiftPanelChecksTest, TheFirstFailingCheckStopsSupplementsAndShipping)
{
    struct Case {
        const char* what;
        bool bound;
        size_t ticked;
        GiftExpressInfo express;
        SenderInfo sender;
        const wchar_t* supplement; // the supplement items' message
        const wchar_t* consign;    // the ship button's message
    };
    // Shipping looks at the binding, the ticks, the express and goods codes, then the sender's
    // name and mobile. A supplement takes no tick count, so with nothing ticked and no express it
    // already asks for the express while shipping still asks for ticks.
    const Case cases[] = {
        {"all fine", true, 2, Express(L"YTO", L"G1"), Sender(L"张三", L"138"), L"", L""},
        {"unbound beats everything", false, 0, Express(L"", L""), Sender(L"", L""),
         L"绑定授权账号后才能执行补单", L"绑定授权账号后才能执行发货"},
        {"nothing ticked beats the express (shipping only)", true, 0, Express(L"", L""),
         Sender(L"", L""), L"请选择物流信息", L"请勾选要执行礼品发货的订单记录"},
        {"no express code", true, 1, Express(L"", L"G1"), Sender(L"", L""), L"请选择物流信息",
         L"请选择物流信息"},
        {"no goods code", true, 1, Express(L"YTO", L""), Sender(L"张三", L"138"), L"请选择物流信息",
         L"请选择物流信息"},
        {"no sender name", true, 1, Express(L"YTO", L"G1"), Sender(L"", L"138"),
         L"请填写发货人信息", L"请填写发货人信息"},
        {"empty sender mobile", true, 1, Express(L"YTO", L"G1"), Sender(L"张三", L""),
         L"请填写发货人信息", L"请填写发货人信息"},
        {"nothing ticked does not stop a supplement", true, 0, Express(L"YTO", L"G1"),
         Sender(L"张三", L"138"), L"", L"请勾选要执行礼品发货的订单记录"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GiftSupplementRefusal(c.bound, c.express, c.sender), c.supplement);
        EXPECT_EQ(GiftConsignRefusal(c.bound, c.ticked, c.express, c.sender), c.consign);
    }
}

TEST(GiftPanelTextsTest, ExpressAndSenderTextsFollowWhatIsSet)
{
    EXPECT_EQ(GiftExpressText(Express(L"YTO", L"G1")), L"物流：圆通\r\n物品：纸巾");
    EXPECT_EQ(GiftExpressText(Express(L"", L"G1")), L"未选择物流")
        << "the express code decides, not the name";
    // The name alone picks the text and the caption here, although a sender without a mobile is
    // refused for shipping.
    EXPECT_EQ(GiftSenderText(Sender(L"张三", L"")), L"发件人：张三");
    EXPECT_EQ(GiftSenderLinkCaption(Sender(L"张三", L"")), L"修改信息");
    EXPECT_EQ(GiftSenderText(Sender(L"", L"138")), L"发件人：<空>");
    EXPECT_EQ(GiftSenderLinkCaption(Sender(L"", L"138")), L"填写发件人信息");
    // The outer parentheses are needed: braces do not keep the preprocessor from splitting the
    // macro's arguments at the commas.
    EXPECT_EQ(BoundGiftTexts(L"礼品站", L"acc"),
              (GiftBindingTexts{L"礼品站发货", L"账号：acc", L"重新绑定", L"礼品站"}));
    EXPECT_EQ(UnboundGiftTexts(), (GiftBindingTexts{L"", L"账号：<空>", L"绑定扣费账号", L""}));
    EXPECT_EQ(GiftBindTooltip(L""), L"通过网页获取授权码，并绑定");
}

} // namespace
