#pragma once

// The buyer card of the detail views: the markup of the small popup that
// shows a trade's decrypted buyer and receiver, and the chat-contact page its
// nick link opens. No state; any thread.

#include "common/MarkupElement.h"
#include "trades/DetailPageSettings.h"

#include <optional>
#include <string>
#include <vector>

/// The card's values, in this order.
enum BuyerCardValue : size_t {
    kCardBuyerNick,
    kCardName,
    kCardAddress,
    kCardMobile,
    kCardPhone,
    kCardValueCount
};

/// A mobile longer than 11 characters that holds "[虚拟号]" after its first
/// character: the platform replaced the real number by a virtual one.
bool IsVirtualNumberMobile(const std::wstring& mobile);

/// A centred two-column grid: the labels 买家昵称, 姓名, 地址, 手机, 电话 and
/// their values (the nick as a hyperlink), plus two red notes for a virtual
/// mobile. Values are escaped; missing ones count as empty.
std::wstring BuildBuyerCardMarkup(const std::vector<std::wstring>& values);

/// The nick a click on the card asks a chat for: the text of a hyperlink's
/// first inline; nullopt for any other element.
std::optional<std::wstring> BuyerNickOfCardClick(const MarkupElement& element);

/// The chat-contact page of the nick (UTF-8, percent-encoded).
std::string BuildChatContactUrl(const DetailPageSettings& settings, const std::wstring& nick);
