#include "common/JsonParse.h"

#include "common/JsonReadHelpers.h"
#include "common/TreeSearch.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Up to 15 significant digits a double always holds exactly (10^15 < 2^53).
constexpr size_t kAlwaysExactDigits = 15;

// An integer literal with more significant digits than a double always holds.
struct LongInteger {
    size_t ordinal = 0; // among the text's number literals, in document order
    std::string digits; // sign and significant digits
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The bytes cJSON takes into a number literal.
bool IsNumberByte(char c)
{
    return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The literal's sign and digits without leading zeros when it is an integer
// of more than kAlwaysExactDigits significant digits; empty otherwise.
std::string LongIntegerDigits(std::string_view literal)
{
    const bool negative = literal.front() == '-';
    size_t first = negative ? 1 : 0;
    for (size_t i = first; i < literal.size(); ++i)
        if (!IsDigit(literal[i]))
            return {};
    while (first + 1 < literal.size() && literal[first] == '0')
        ++first;
    if (literal.size() - first <= kAlwaysExactDigits)
        return {};
    return (negative ? "-" : "") + std::string(literal.substr(first));
}

// Walks the text as cJSON reads it (strings end at the first quote that no
// backslash escapes, numbers start with a minus or a digit outside strings)
// and lists the long integer literals.
std::vector<LongInteger> FindLongIntegers(std::string_view text)
{
    std::vector<LongInteger> found;
    size_t ordinal = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
            ++i;
        } else if (c == '-' || IsDigit(c)) {
            const size_t start = i;
            while (i < text.size() && IsNumberByte(text[i]))
                ++i;
            std::string digits = LongIntegerDigits(text.substr(start, i - start));
            if (!digits.empty())
                found.push_back({ordinal, std::move(digits)});
            ++ordinal;
        } else {
            ++i;
        }
    }
    return found;
}

// Makes the number item a raw item of its digits unless its double prints
// as exactly those digits.
void KeepDigits(cJSON* item, const std::string& digits)
{
    // A finite double prints as at most 309 digits and a sign.
    char printed[320];
    const int length = std::snprintf(printed, sizeof printed, "%.0f", item->valuedouble);
    if (length > 0 && static_cast<size_t>(length) < sizeof printed && digits == printed)
        return;
    auto* copy = static_cast<char*>(cJSON_malloc(digits.size() + 1));
    if (copy == nullptr)
        return;
    std::memcpy(copy, digits.c_str(), digits.size() + 1);
    item->valuestring = copy;
    item->type = (item->type & ~0xFF) | cJSON_Raw;
}

// cJSON keeps items in document order, so the tree's number items in
// pre-order are the text's number literals in turn.
void KeepLongIntegers(cJSON* root, const std::vector<LongInteger>& longIntegers)
{
    size_t ordinal = 0;
    size_t next = 0;
    FindInTreePreorder(
        root, false, kJsonUnlimitedDepth, [](cJSON* item) { return item->child; },
        [](cJSON* item) { return item->next; },
        [&](cJSON* item) {
            if ((item->type & 0xFF) != cJSON_Number)
                return false;
            if (ordinal++ != longIntegers[next].ordinal)
                return false;
            KeepDigits(item, longIntegers[next].digits);
            return ++next == longIntegers.size();
        });
}

} // namespace

JsonItemRef JsonParse(std::string_view text)
{
    JsonItemRef root(cJSON_ParseWithLength(text.data(), text.size()), true);
    if (root.Get() == nullptr)
        return root;
    const std::vector<LongInteger> longIntegers = FindLongIntegers(text);
    if (!longIntegers.empty())
        KeepLongIntegers(root.Get(), longIntegers);
    return root;
}
