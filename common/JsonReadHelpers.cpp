/*
 * Turns cJSON items into text and finds items by key. The getters hand whatever JsonFindItem
 * returns straight to a converter, which accepts null, so a missing key becomes empty text without
 * a check in between. Both converters share ScalarText for values other than strings. A lookup
 * stops at its first match, so an array or object under the key gives empty text even when a later
 * item of that key holds a string.
 */
#include "common/JsonReadHelpers.h"

#include "common/Base64.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "common/TreeSearch.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kBlanks = " \t\n\v\f\r";

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    // Some byte is not blank here, so the second search cannot fail: " ab " gives first 1, last 2
    // and a length of 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string PrintNumber(double value)
{
    // The longest output is a whole number just below 1e60: 60 digits, a sign and the terminator.
    char buffer[96];
    const double magnitude = std::fabs(value);
    // False for NaN and the infinities, whose difference is NaN; they must not reach the integer
    // cast.
    const bool integral = std::fabs(std::floor(value) - value) <= DBL_EPSILON;
    if (value == 0)
        return "0";
    // Below 2^63 the test lets through whole numbers and values within an
    // epsilon of one, which the cast truncates as %d does: the same digits as
    // printf's, without its cost (trades carry dozens of numeric ids).
    if (integral && magnitude < 0x1p63)
        return std::string(
            buffer,
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value)).ptr);
    // The order matters: whole numbers up to 1e60 keep all their digits, and only then does size
    // choose the format. So 2.5 gives "2.500000", while 1234567890.5 gives "1.234568e+09".
    if (integral && magnitude < 1e60)
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    else if (magnitude < 1e-6 || magnitude > 1e9)
        std::snprintf(buffer, sizeof buffer, "%e", value);
    else
        std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// Printed values other than strings are plain ASCII.
std::string ScalarText(const cJSON* item)
{
    // The low byte is the type; cJSON keeps its reference and constant-key flags above it.
    switch (item->type & 0xFF) {
    case cJSON_False:
        return "false";
    case cJSON_True:
        return "true";
    case cJSON_NULL:
        return "null";
    case cJSON_Number:
        return PrintNumber(item->valuedouble);
    case cJSON_Raw:
        // JsonParse keeps integers a double cannot hold as their digits.
        return item->valuestring != nullptr ? item->valuestring : std::string();
    default:
        return {};
    }
}

bool IsString(const cJSON* item)
{
    return (item->type & 0xFF) == cJSON_String;
}

bool KeyEquals(const cJSON* item, const char* key)
{
    // Array elements and a document's root have no key, and strcmp must not see null.
    return item->string != nullptr && std::strcmp(item->string, key) == 0;
}

} // namespace

std::string JsonItemToStringA(const cJSON* item)
{
    if (item == nullptr)
        return {};
    if (IsString(item))
        return item->valuestring != nullptr ? TrimBlanks(item->valuestring) : std::string();
    return TrimBlanks(ScalarText(item));
}

std::wstring JsonItemToString(const cJSON* item)
{
    if (item == nullptr)
        return {};
    if (IsString(item)) {
        if (item->valuestring == nullptr)
            return {};
        return std::wstring(TrimWhiteSpace(Utf8ToWide(item->valuestring)));
    }
    const std::string text = ScalarText(item);
    // Widening byte by byte is enough for ASCII. Unlike the narrow form, this does not trim a raw
    // item's text.
    return std::wstring(text.begin(), text.end());
}

cJSON* JsonFindItem(const JsonItemRef& holder, const char* key, bool searchSiblings, int depth)
{
    if (key == nullptr)
        return nullptr;
    return FindInTreePreorder(
        holder.Get(), searchSiblings, depth, [](cJSON* item) { return item->child; },
        [](cJSON* item) { return item->next; },
        [key](cJSON* item) { return KeyEquals(item, key); });
}

cJSON* JsonFindInFirstChildren(const JsonItemRef& holder, const char* key)
{
    if (key == nullptr)
        return nullptr;
    // Follows child links and never next: in {"a":{"x":1},"b":2} it tests the root, "a" and "x",
    // but not "b".
    for (cJSON* item = holder.Get(); item != nullptr; item = item->child) {
        if (KeyEquals(item, key))
            return item;
    }
    return nullptr;
}

std::wstring JsonGetString(const JsonItemRef& holder, const char* key)
{
    return JsonItemToString(JsonFindItem(holder, key, true, kJsonUnlimitedDepth));
}

std::wstring JsonGetStringEx(const JsonItemRef& holder, const char* key, int depth)
{
    return JsonItemToString(JsonFindItem(holder, key, false, depth));
}

std::string JsonGetStringA(const JsonItemRef& holder, const char* key)
{
    return JsonItemToStringA(JsonFindItem(holder, key, false, kJsonUnlimitedDepth));
}

std::string JsonGetStringAEx(const JsonItemRef& holder, const char* key, int depth)
{
    // Siblings are searched here but not in JsonGetStringEx, so the two can find different items
    // for the same arguments.
    return JsonItemToStringA(JsonFindItem(holder, key, true, depth));
}

std::wstring JsonItemKeyName(const JsonItemRef& holder)
{
    // Keys of parsed answers are UTF-8 like their values.
    if (holder.Get() == nullptr || holder.Get()->string == nullptr)
        return {};
    return Utf8ToWide(holder.Get()->string);
}

std::wstring JsonItemPrint(const JsonItemRef& holder)
{
    if (holder.Get() == nullptr)
        return {};
    char* printed = cJSON_Print(holder.Get());
    if (printed == nullptr)
        return {};
    std::wstring encoded =
        Base64EncodeToString(printed, static_cast<long long>(std::strlen(printed)));
    // The text comes from cJSON's allocator and goes back to it, after the encoder has read it.
    cJSON_free(printed);
    return encoded;
}
