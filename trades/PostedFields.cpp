/*
 * Looks up posted form fields by scanning the tab-separated pieces, and uses that to start a buyer
 * chat.
 */
#include "trades/PostedFields.h"

#include "common/StringParser.h"

std::wstring PostedFieldValue(const std::wstring& body, std::wstring_view name)
{
    std::wstring prefix(name);
    // With the equals sign included, "buyer" does not match a "buyer_nick=" piece.
    prefix += L'=';
    CStringParser parser;
    const int count = parser.Parse(body, DefaultParserOptions(L'\t'));
    std::wstring value;
    for (int i = 0; i < count; ++i) {
        const std::wstring& piece = parser.Token(i);
        // No early exit: a later piece replaces the value, even with an empty one.
        if (piece.starts_with(prefix))
            value = piece.substr(prefix.size());
    }
    return value;
}

bool OpenBuyerChatFromForm(
    const std::wstring& body,
    const std::function<void(const std::wstring& seller, const std::wstring& buyer)>& open)
{
    const std::wstring buyer = PostedFieldValue(body, L"buyer_nick");
    if (buyer.empty())
        return false;
    open(PostedFieldValue(body, L"seller_nick"), buyer);
    return true;
}
