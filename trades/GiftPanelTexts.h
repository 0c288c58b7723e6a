#pragma once

// What the trade list's gift-shipping panel says, and the checks that stop
// its commands, from the binding state and the default express and sender.

#include "db/GiftRecords.h"

#include <cstddef>
#include <string>

/// The panel's texts that follow the binding.
struct GiftBindingTexts {
    std::wstring groupCaption; ///< site name + "发货"; empty when unbound
    std::wstring accountText;
    std::wstring bindCaption; ///< link 15
    std::wstring siteWord;    ///< the site name in the ship button's texts
    bool operator==(const GiftBindingTexts&) const = default;
};

GiftBindingTexts BoundGiftTexts(const std::wstring& siteName, const std::wstring& account);
GiftBindingTexts UnboundGiftTexts();
/// Link 15's tooltip for the group caption.
std::wstring GiftBindTooltip(const std::wstring& groupCaption);

std::wstring GiftSenderText(const SenderInfo& sender);
/// Link 17: "修改信息" once there is a sender name.
std::wstring GiftSenderLinkCaption(const SenderInfo& sender);
/// "物流：" name "\r\n物品：" goods, or "未选择物流" without an express code.
std::wstring GiftExpressText(const GiftExpressInfo& express);

/// The message that stops a supplementary gift order (hand-entered or from a
/// file); empty when it may go on.
std::wstring GiftSupplementRefusal(bool bound, const GiftExpressInfo& express,
                                   const SenderInfo& sender);
/// The message that stops shipping the ticked trades; empty when it may go on.
std::wstring GiftConsignRefusal(bool bound, size_t tickedTrades, const GiftExpressInfo& express,
                                const SenderInfo& sender);
