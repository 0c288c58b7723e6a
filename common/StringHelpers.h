#pragma once

// List split and join for SQL value lists, escaping for CSV cells, URLs and
// HTML, the increment of codes that end in digits and comparisons that
// ignore case. No state; any thread.

#include <string>
#include <string_view>
#include <vector>

/// Clears pieces, then appends the parts of text between occurrences of
/// separator, each trimmed of white space, empty parts included; the part
/// after the last separator is always appended. An empty separator gives the
/// whole trimmed text as one piece.
void SplitString(std::wstring_view text, std::wstring_view separator,
                 std::vector<std::wstring>& pieces);

/// Joins the non-empty items with ","; with quote non-zero each item is put in
/// single quotes with inner single quotes doubled (an SQL in-list).
std::wstring JoinWithQuotes(const std::vector<std::wstring>& items, int quote);

/// Joins all items with "," (empty items included, no quotes).
std::wstring JoinWithComma(const std::vector<std::wstring>& items);

/// The text with every double quote written twice.
std::wstring CsvDoubleQuotes(std::wstring_view text);

/// Percent-encodes bytes (callers pass UTF-8): letters, digits and ' ( ) * - . _
/// stay, every other byte becomes "%" and two upper-case hex digits.
std::wstring UrlEncode(std::string_view bytes);
std::wstring UrlEncode(const char* bytes);

/// Replaces "%" and two hex digits by their byte in the ANSI code page form of
/// the text; any other "%" stays. "+" stays "+".
std::wstring UrlDecode(std::wstring_view text);

/// Replaces "%" and two hex digits by their byte; any other "%" stays, "+"
/// stays "+". For texts whose decoded bytes are UTF-8.
std::string PercentDecodeBytes(std::string_view text);

/// Escapes a text for the HTML detail views: space, quote, ampersand,
/// apostrophe, less-than and greater-than as named entities, every character
/// above U+00FF as a hexadecimal reference (four upper-case digits within the
/// BMP, the full code point above it).
std::wstring HtmlHexEscape(std::wstring_view text);
std::wstring HtmlHexEscape(const wchar_t* text);

/// Replaces &quot; &lt; &gt; &nbsp; &apos; and, last, &amp; (each over the
/// whole text, in this order).
std::string HtmlEntityDecodeA(std::string_view text);

/// The code that follows a code ending in digits: A099 gives A100, A999 gives
/// A1000, ABC gives ABC1; the text is trimmed first. Empty for a blank text
/// or when the number plus one leaves the signed 64-bit range.
std::wstring IncrementTrailingNumber(std::wstring_view text);

/// The text without white space (space, tab, CR, LF, VT, FF) at both ends.
std::wstring_view TrimWhiteSpace(std::wstring_view text);

/// Comparisons that take each character through towlower.
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);
bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix);
