/*
 * Turns text values from trade answers into numbers and flags, and tests names against a
 * comma-separated field list. The readers report no errors: text that does not fit gives 0. The
 * list test frames its text with commas once, in the constructor, and its lookups are plain
 * substring searches.
 */
#include "net/TradeFieldValues.h"

#include "common/StringHelpers.h"

#include <algorithm>
#include <climits>
#include <cwctype>

int UnsignedDecimal(std::wstring_view text)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        // Tested after each digit, so the value never grows past what long long holds:
        // "2147483648" returns INT_MAX, however many digits follow.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

int TrueFlag(std::wstring_view text)
{
    return EqualsNoCase(TrimWhiteSpace(text), L"true") ? 1 : 0;
}

int TrueFlag(std::string_view text)
{
    // Only ASCII letters lower to those of "true", and white space is ASCII.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    constexpr std::string_view kTrue = "true";
    return text.size() == kTrue.size() &&
                   std::equal(
                       text.begin(), text.end(), kTrue.begin(),
                       [](char c, char t) { return (c >= 'A' && c <= 'Z' ? c + 32 : c) == t; })
               ? 1
               : 0;
}

FieldListTest::FieldListTest(const std::wstring& list, bool emptyNamesAll)
    : m_all(emptyNamesAll && list.empty()), m_framed(L"," + list + L",")
{
}

bool FieldListTest::Listed(const wchar_t* name) const
{
    // With the list "received_payment,tid" the search for ",payment," in ",received_payment,tid,"
    // fails, while Contains finds the bare "payment". Spaces around a name in the list would
    // prevent a match.
    std::wstring framed = L",";
    framed.append(name).push_back(L',');
    return m_framed.find(framed) != std::wstring::npos;
}

bool FieldListTest::Contains(const wchar_t* name) const
{
    return m_all || m_framed.find(name) != std::wstring::npos;
}
