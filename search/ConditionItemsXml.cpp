/*
 * Turns condition items into compact XML text and back. Numbers are written as plain digits, the
 * relation word and the values as Base64, so user text needs no XML escaping. Reading mirrors
 * writing child by child and takes a missing child as 0 or empty. FindValueOutsideAnsiCodePage
 * belongs before a write, because WriteConditionItems itself does not report characters lost in
 * the conversion.
 */
#include "search/ConditionItemsXml.h"

#include "common/Base64.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "common/XmlTree.h"

#include <cwchar>

namespace {

// The name goes in unescaped, so it must be a valid element name; "depth" with 2 gives
// <depth>2</depth>.
void AppendNumberElement(std::wstring& out, std::wstring_view name, int value)
{
    out += L'<';
    out += name;
    out += L'>';
    out += std::to_wstring(value);
    out += L"</";
    out += name;
    out += L'>';
}

void AppendBase64Element(std::wstring& out, std::wstring_view name, const std::wstring& text)
{
    out += L'<';
    out += name;
    out += L'>';
    // An empty text still writes its element, with nothing between the tags; ChildBase64Text reads
    // that back as empty without decoding.
    if (!text.empty()) {
        const std::string bytes = WideToAnsi(text);
        out += Base64EncodeToString(bytes.data(), static_cast<long long>(bytes.size()));
    }
    out += L"</";
    out += name;
    out += L'>';
}

// The comma is the separator and is not escaped, so a value must not hold one: "a,b" is read back
// as two values. An empty list and a list of one empty value give the same empty text.
std::wstring JoinedValues(const std::vector<std::wstring>& values)
{
    std::wstring joined;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            joined += L',';
        joined += values[i];
    }
    return joined;
}

const std::wstring& ChildText(const XmlNode* item, std::wstring_view name)
{
    // A static empty string gives the returned reference something to refer to when the child is
    // missing. Otherwise it refers into the node tree and is valid only as long as that tree.
    static const std::wstring kEmpty;
    const std::wstring* text = GetXmlChildText(item, name);
    return text ? *text : kEmpty;
}

int ChildNumber(const XmlNode* item, std::wstring_view name)
{
    const std::wstring& text = ChildText(item, name);
    // wcstol stops at the first character that is not part of a number: "12x" reads as 12, and
    // text without digits as 0.
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

std::wstring ChildBase64Text(const XmlNode* item, std::wstring_view name)
{
    const std::wstring& text = ChildText(item, name);
    if (text.empty())
        return std::wstring();
    // Base64 uses ASCII characters only, so the UTF-8 conversion leaves them as they are.
    return Base64DecodeToString(WideToUtf8A(text).c_str());
}

CustomConditionItem ItemFromNode(const XmlNode* node)
{
    CustomConditionItem item;
    item.id = ChildNumber(node, L"id");
    item.depth = ChildNumber(node, L"depth");
    item.type = ChildNumber(node, L"type");
    item.fieldid = ChildNumber(node, L"fieldid");
    item.relation = ChildNumber(node, L"relation");
    item.condition = ChildBase64Text(node, L"condition");
    SplitString(ChildBase64Text(node, L"params"), L",", item.params);
    return item;
}

} // namespace

std::wstring WriteConditionItems(const CustomConditionItems& items)
{
    std::wstring out = L"<items>";
    for (const CustomConditionItem& item : items) {
        out += L"<item>";
        AppendNumberElement(out, L"id", item.id);
        AppendNumberElement(out, L"depth", item.depth);
        AppendNumberElement(out, L"type", item.type);
        AppendNumberElement(out, L"fieldid", item.fieldid);
        AppendNumberElement(out, L"relation", item.relation);
        AppendBase64Element(out, L"condition", item.condition);
        AppendBase64Element(out, L"params", JoinedValues(item.params));
        out += L"</item>";
    }
    out += L"</items>";
    return out;
}

CustomConditionItems ReadConditionItems(std::wstring_view text)
{
    CustomConditionItems items;
    if (text.empty())
        return items;
    const std::string utf8 = WideToUtf8A(text);
    XmlNodeRef root(ParseXml(utf8.data(), utf8.size()), true);
    if (!root.Get() || root.Get()->name != L"items")
        return items;
    for (const XmlNode* node = root.Get()->firstChild; node; node = node->nextSibling) {
        // Other children are passed over; turned into items, they would become rows full of zeros.
        if (node->name == L"item")
            items.push_back(ItemFromNode(node));
    }
    return items;
}

std::optional<std::wstring> FindValueOutsideAnsiCodePage(const CustomConditionItems& items)
{
    for (const CustomConditionItem& item : items) {
        // The relation word is tested before the values of its item, and the whole offending text
        // is returned, not just the character.
        if (!FitsAnsiCodePage(item.condition))
            return item.condition;
        for (const std::wstring& value : item.params) {
            if (!FitsAnsiCodePage(value))
                return value;
        }
    }
    return std::nullopt;
}
