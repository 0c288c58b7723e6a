/*
 * Builds the panel's texts and decides whether its two commands may run, purely from the values
 * passed in. Both refusals test the binding first and end in the same check of the default express
 * and sender. They return the first obstacle only, so a user who lacks several things is led
 * through them one at a time.
 */
#include "trades/GiftPanelTexts.h"

namespace {

bool ExpressChosen(const GiftExpressInfo& express)
{
    // Stricter than GiftExpressText, which looks at the express code alone: with an express code
    // but no goods code the panel shows its names, yet the commands still refuse.
    return !express.express_code.empty() && !express.goods_code.empty();
}

bool SenderComplete(const SenderInfo& sender)
{
    // A name alone already changes the panel's sender text and link, but without a mobile number
    // the commands stay stopped.
    return !sender.sender_name.empty() && !sender.sender_mobile.empty();
}

/// What stops both commands once the account is bound.
std::wstring DefaultsRefusal(const GiftExpressInfo& express, const SenderInfo& sender)
{
    if (!ExpressChosen(express))
        return L"请选择物流信息";
    if (!SenderComplete(sender))
        return L"请填写发货人信息";
    return {};
}

} // namespace

GiftBindingTexts BoundGiftTexts(const std::wstring& siteName, const std::wstring& account)
{
    return {siteName + L"发货", L"账号：" + account, L"重新绑定", siteName};
}

GiftBindingTexts UnboundGiftTexts()
{
    return {L"", L"账号：<空>", L"绑定扣费账号", L""};
}

std::wstring GiftBindTooltip(const std::wstring& groupCaption)
{
    return L"通过" + groupCaption + L"网页获取授权码，并绑定";
}

std::wstring GiftSenderText(const SenderInfo& sender)
{
    return L"发件人：" + (sender.sender_name.empty() ? L"<空>" : sender.sender_name);
}

std::wstring GiftSenderLinkCaption(const SenderInfo& sender)
{
    return sender.sender_name.empty() ? L"填写发件人信息" : L"修改信息";
}

std::wstring GiftExpressText(const GiftExpressInfo& express)
{
    if (express.express_code.empty())
        return L"未选择物流";
    return L"物流：" + express.express_name + L"\r\n物品：" + express.goods_name;
}

std::wstring GiftSupplementRefusal(bool bound, const GiftExpressInfo& express,
                                   const SenderInfo& sender)
{
    if (!bound)
        return L"绑定授权账号后才能执行补单";
    return DefaultsRefusal(express, sender);
}

std::wstring GiftConsignRefusal(bool bound, size_t tickedTrades, const GiftExpressInfo& express,
                                const SenderInfo& sender)
{
    if (!bound)
        return L"绑定授权账号后才能执行发货";
    if (tickedTrades == 0)
        return L"请勾选要执行礼品发货的订单记录";
    return DefaultsRefusal(express, sender);
}
