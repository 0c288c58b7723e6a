/*
 * Pins the edge behaviour of functions that split, join, escape and compare text. The bad input
 * tried here raises no error: broken escapes pass through, a lone surrogate is replaced, and a
 * number that can't be counted up gives an empty string, which callers have to check for.
 */
#include "common/StringHelpers.h"

#include "common/TextConversion.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Pieces = std::vector<std::wstring>;

// Pieces are trimmed and empty ones kept, so there is one more piece than separators: "a,b," has
// two and gives three. An empty separator leaves nothing to split at, and the trimmed text comes
// back whole.
TEST(StringHelpersTest, SplitStringKeepsEmptyPiecesAndTrims)
{
    struct Case {
        const char* note;
        std::wstring text;
        std::wstring separator;
        Pieces expected;
    };
    const std::vector<Case> cases = {
        {"empty middle piece", L"a,,b", L",", {L"a", L"", L"b"}},
        {"blanks around the separator", L" a \t,  b ", L",", {L"a", L"b"}},
        {"no separator", L"abc", L",", {L"abc"}},
        {"empty text", L"", L",", {L""}},
        {"trailing separator", L"a,b,", L",", {L"a", L"b", L""}},
        {"multi-character separator", L"a||b|c", L"||", {L"a", L"b|c"}},
        {"empty separator", L" ab ", L"", {L"ab"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // The leftover entry shows that the function replaces old contents instead of adding to
        // them.
        Pieces pieces = {L"left over"};
        SplitString(c.text, c.separator, pieces);
        EXPECT_EQ(pieces, c.expected);
    }
}

TEST(StringHelpersTest, JoinsBuildSqlLists)
{
    // The second argument turns quoting on. Empty entries are dropped in both modes, whereas
    // JoinWithComma keeps them and so preserves positions.
    EXPECT_EQ(JoinWithQuotes({L"1", L"", L"O'B"}, 1), L"'1','O''B'");
    EXPECT_EQ(JoinWithQuotes({L"1", L"", L"2"}, 0), L"1,2");
    EXPECT_EQ(JoinWithQuotes({L"", L""}, 1), L"");
    EXPECT_EQ(JoinWithComma({L"a", L"", L"b"}), L"a,,b");
    EXPECT_EQ(JoinWithComma({}), L"");
}

TEST(StringHelpersTest, CsvDoubleQuotesDoublesEveryQuote)
{
    EXPECT_EQ(CsvDoubleQuotes(L"say \"hi\""), L"say \"\"hi\"\"");
    EXPECT_EQ(CsvDoubleQuotes(L"plain"), L"plain");
    EXPECT_EQ(CsvDoubleQuotes(L""), L"");
}

// Encoding works on bytes, not characters: one Chinese character is three UTF-8 bytes and gives
// three escapes. The caller settles the encoding by the bytes it passes in.
TEST(StringHelpersTest, UrlEncodeKeepsOnlyTheUnreservedSet)
{
    struct Case {
        const char* note;
        std::string bytes;
        std::wstring encoded;
    };
    const std::vector<Case> cases = {
        {"chinese character in UTF-8", "\xE4\xB8\xAD", L"%E4%B8%AD"},
        {"space", "a b", L"a%20b"},
        {"kept punctuation", "'()*-._", L"'()*-._"},
        {"escaped punctuation", "!~+/=&", L"%21%7E%2B%2F%3D%26"},
        {"letters and digits", "Az09", L"Az09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(UrlEncode(c.bytes), c.encoded);
    }
    EXPECT_EQ(UrlEncode(static_cast<const char*>(nullptr)), L"");
}

// In "%%41" the first percent has no two hex digits after it and stays; decoding goes on with the
// next character, where %41 is A. Neighbouring escapes are converted together, as D6 and D0 form a
// single GBK character.
TEST(StringHelpersTest, UrlDecodeLeavesBrokenEscapes)
{
    struct Case {
        const char* note;
        std::wstring text;
        std::wstring decoded;
    };
    const std::vector<Case> cases = {
        {"percent at the end", L"100%", L"100%"},
        {"one digit at the end", L"%4", L"%4"},
        {"two escapes", L"%41%42", L"AB"},
        {"lower-case digits", L"%4a", L"J"},
        {"second character not hex", L"%4G", L"%4G"},
        {"escape after a bare percent", L"%%41", L"%A"},
        {"plus stays", L"a+b", L"a+b"},
        {"GBK bytes", L"%D6%D0", L"\x4E2D"},
        {"wide text passes", L"\x4E2D%20", L"\x4E2D "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(UrlDecode(c.text), c.decoded);
    }
}

// Characters up to U+00FF are copied unless they have a named entity; above that comes a hex
// reference of at least four digits. The pair D83D DE00 is joined first: in hex, 10000 + 3D * 400
// + 200 is 1F600.
TEST(StringHelpersTest, HtmlHexEscapeWritesEntitiesAndReferences)
{
    struct Case {
        const char* note;
        std::wstring text;
        std::wstring escaped;
    };
    const std::vector<Case> cases = {
        {"less-than", L"a<b", L"a&lt;b"},
        {"all named", L" \"&'<>", L"&nbsp;&quot;&amp;&apos;&lt;&gt;"},
        {"latin-1 copied", L"\x00E9\x00FF", L"\x00E9\x00FF"},
        {"BMP character", L"\x4E2D", L"&#x4E2D;"},
        {"low BMP character padded", L"\x0100", L"&#x0100;"},
        {"code point above the BMP", std::wstring(1, wchar_t(0x1F600)), L"&#x1F600;"},
        {"UTF-16 pair", {wchar_t(0xD83D), wchar_t(0xDE00)}, L"&#x1F600;"},
        {"lone surrogate", {wchar_t(0xD800), L'a'}, L"&#xFFFD;a"},
        {"empty", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(HtmlHexEscape(c.text), c.escaped);
    }
    EXPECT_EQ(HtmlHexEscape(static_cast<const wchar_t*>(nullptr)), L"");
}

TEST(StringHelpersTest, HtmlEntityDecodeReplacesAmpersandLast)
{
    // Decoding the ampersand first would give "&lt;" and then "<", removing one level of escaping
    // too many.
    EXPECT_EQ(HtmlEntityDecodeA("&amp;lt;"), "&lt;");
    EXPECT_EQ(HtmlEntityDecodeA("&quot;a&quot;&nbsp;&lt;b&gt;&apos;"), "\"a\" <b>'");
    EXPECT_EQ(HtmlEntityDecodeA("&&amp;"), "&&");
}

// The digits at the end are counted up and padded to their old width, so 099 becomes 100, while
// 999 grows to 1000. The limit is the value, not the length: 70 zeros still work, but a result
// past 9223372036854775807 gives an empty string.
TEST(StringHelpersTest, IncrementTrailingNumber)
{
    struct Case {
        const char* note;
        std::wstring text;
        std::wstring next;
    };
    const std::vector<Case> cases = {
        {"carry keeps the length", L"A099", L"A100"},
        {"leading zeros kept", L"0099", L"0100"},
        {"prefix grows", L"A999", L"A1000"},
        {"digits only grow", L"999", L"1000"},
        {"zero padded", L"007", L"008"},
        {"no digits", L"ABC", L"ABC1"},
        {"trimmed", L"  B12 \t", L"B13"},
        {"minus sign is prefix", L"A-5", L"A-6"},
        {"empty", L"", L""},
        {"blank", L"  \t ", L""},
        {"largest 64-bit value minus one", L"X9223372036854775806", L"X9223372036854775807"},
        {"largest 64-bit value", L"X9223372036854775807", L""},
        {"digit run beyond 64 bits", L"X123456789012345678901234567890", L""},
        {"long run of zeros", L"X" + std::wstring(70, L'0'), L"X" + std::wstring(69, L'0') + L"1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(IncrementTrailingNumber(c.text), c.next);
    }
}

// An empty second text is a prefix and a suffix of any text. One longer than the first is a plain
// mismatch, which matters for the suffix check, where the start position would otherwise fall
// before the text.
TEST(StringHelpersTest, NoCaseComparisonsFoldEitherSide)
{
    struct Case {
        const char* note;
        const wchar_t* text;
        const wchar_t* other;
        bool equals, startsWith, endsWith;
    };
    const Case cases[] = {
        {"same letters, other case", L"Select", L"sELECT", true, true, true},
        {"prefix", L"HTTPS://host", L"https://", false, true, false},
        {"suffix", L"report.XLSX", L".xlsx", false, false, true},
        {"longer than the text", L".csv", L"a.csv", false, false, false},
        {"empty other", L"abc", L"", false, true, true},
        {"both empty", L"", L"", true, true, true},
        {"different letters", L"px", L"pt", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(EqualsNoCase(c.text, c.other), c.equals);
        EXPECT_EQ(StartsWithNoCase(c.text, c.other), c.startsWith);
        EXPECT_EQ(EndsWithNoCase(c.text, c.other), c.endsWith);
    }
}
