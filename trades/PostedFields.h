#pragma once

// Reading the fields a detail page's command form posted. The browser hands
// the body over as "name=value" pieces each ended by a tab; pieces are split
// at tabs with the double quote as quoting character. No state; any thread.

#include <functional>
#include <string>
#include <string_view>

/// The text after "name=" of the last piece that begins with it; empty when
/// no piece does.
std::wstring PostedFieldValue(const std::wstring& body, std::wstring_view name);

/// What the chat form posted: the seller ("seller_nick=") and the buyer's
/// open id ("buyer_nick="). Calls `open` with them when the buyer is not
/// empty; true when it did.
bool OpenBuyerChatFromForm(
    const std::wstring& body,
    const std::function<void(const std::wstring& seller, const std::wstring& buyer)>& open);
