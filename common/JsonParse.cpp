#include "common/JsonParse.h"

#include "common/JsonIntegerLiterals.h"
#include "common/JsonReadHelpers.h"
#include "common/TreeSearch.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Up to 38 digits fit in 128 bits (10^38 < 2^128), so the literals of ids
// are compared without printing the double.
constexpr size_t kUint128Digits = 38;
__extension__ using Uint128 = unsigned __int128;

// Whether the double cJSON read from the literal is the literal's value.
bool HoldsExactly(double value, const LongIntegerLiteral& literal)
{
    const double magnitude = std::fabs(value);
    if (literal.digits.size() <= kUint128Digits) {
        Uint128 digits = 0;
        for (char c : literal.digits)
            digits = digits * 10 + static_cast<Uint128>(c - '0');
        return magnitude < 0x1p128 && static_cast<Uint128>(magnitude) == digits;
    }
    // A finite double prints as at most 309 digits.
    char printed[320];
    const int length = std::snprintf(printed, sizeof printed, "%.0f", magnitude);
    return length > 0 && static_cast<size_t>(length) < sizeof printed &&
           literal.digits == std::string_view(printed, static_cast<size_t>(length));
}

// Makes the number item a raw item of the literal's digits unless its double
// holds them exactly.
void KeepDigits(cJSON* item, const LongIntegerLiteral& literal)
{
    if (HoldsExactly(item->valuedouble, literal))
        return;
    const size_t sign = literal.negative ? 1 : 0;
    auto* text = static_cast<char*>(cJSON_malloc(sign + literal.digits.size() + 1));
    if (text == nullptr)
        return;
    if (literal.negative)
        text[0] = '-';
    std::memcpy(text + sign, literal.digits.data(), literal.digits.size());
    text[sign + literal.digits.size()] = '\0';
    item->valuestring = text;
    item->type = (item->type & ~0xFF) | cJSON_Raw;
}

// cJSON keeps items in document order, so the tree's number items in
// pre-order are the text's number literals in turn.
void KeepLongIntegers(cJSON* root, const std::vector<LongIntegerLiteral>& longIntegers)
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
            KeepDigits(item, longIntegers[next]);
            return ++next == longIntegers.size();
        });
}

} // namespace

JsonItemRef JsonParse(std::string_view text)
{
    JsonItemRef root(cJSON_ParseWithLength(text.data(), text.size()), true);
    if (root.Get() == nullptr)
        return root;
    const std::vector<LongIntegerLiteral> longIntegers = FindLongIntegerLiterals(text);
    if (!longIntegers.empty())
        KeepLongIntegers(root.Get(), longIntegers);
    return root;
}
