/*
 * Checks splitting text into tokens with configurable separator, quote and escape characters, and
 * the key-value formats that go with it. Duplicate keys are settled differently:
 * ParseKeyValuePairs keeps the last value, UrlParamMap the first. The last test feeds mangled text
 * to the parsers and asks only for bounds, not for exact tokens.
 */
#include "common/StringParser.h"

#include "common/KeyValueText.h"
#include "tests/support/MangledInput.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::wstring>;

// Copies the tokens out of the local parser, so the cases can compare whole lists, and checks that
// Parse and Count agree.
Tokens ParseAll(const wchar_t* text, const StringParserOptions& options)
{
    CStringParser parser;
    int count = parser.Parse(text, options);
    Tokens tokens;
    for (int i = 0; i < count; ++i)
        tokens.push_back(parser.Token(i));
    EXPECT_EQ(count, parser.Count());
    return tokens;
}

// Starts from the defaults and changes one option, so a case differs in a single rule. The lambdas
// passed in must stay without captures, or they would not convert to this function pointer.
StringParserOptions With(wchar_t separator, void (*change)(StringParserOptions&))
{
    StringParserOptions options = DefaultParserOptions(separator);
    change(options);
    return options;
}

} // namespace

TEST(StringParserTest, SplitsByTheCommandLineRules)
{
    const StringParserOptions semicolon = DefaultParserOptions(L';');
    const auto keepQuotes = With(L';', [](StringParserOptions& o) { o.keepQuotes = 1; });
    const auto collapse = With(L';', [](StringParserOptions& o) { o.collapseSeparators = 1; });
    const auto trailing = With(L';', [](StringParserOptions& o) { o.noTrailingEmpty = 0; });
    const auto escape = With(L';', [](StringParserOptions& o) { o.escape = L'\\'; });
    const auto noQuote = With(L';', [](StringParserOptions& o) { o.quote = 0; });
    struct Case {
        const char* note;
        const wchar_t* text;
        StringParserOptions options;
        Tokens tokens;
    };
    // In the doubled-quote case the opening quote is dropped, the doubled one yields a quote and
    // leaves quoted mode, so the semicolon splits. With an escape character, two backslashes
    // before a quote become one and the quote keeps its role; before other text both stay.
    const std::vector<Case> cases = {
        {"two tokens", L"a;b", semicolon, {L"a", L"b"}},
        {"empty middle token", L"a;;b", semicolon, {L"a", L"", L"b"}},
        {"trailing separator adds nothing", L"a;", semicolon, {L"a"}},
        {"trailing separator adds an empty token", L"a;", trailing, {L"a", L""}},
        {"leading separator", L";a", semicolon, {L"", L"a"}},
        {"quoted separator", L"\"b;c\"", semicolon, {L"b;c"}},
        {"only a quote", L"\"", semicolon, {L""}},
        {"doubled quote ends the quoted part", L"\"a\"\";b\"", semicolon, {L"a\"", L"b"}},
        {"quotes inside a token", L"x\"y;z\";w", semicolon, {L"xy;z", L"w"}},
        {"kept quotes", L"x\"y;z\";w", keepQuotes, {L"x\"y;z\"", L"w"}},
        {"opening quote at the start is never kept", L"\"a\"", keepQuotes, {L"a\""}},
        {"collapsed separators", L"a;;;b;", collapse, {L"a", L"b"}},
        {"escaped quote is text", L"a\\\"b;c", escape, {L"a\"b", L"c"}},
        {"two escapes stand for one before a quote", L"a\\\\\"b;c\"", escape, {L"a\\b;c"}},
        {"escapes before text stay", L"a\\\\b", escape, {L"a\\\\b"}},
        {"escape at the end stays", L"a\\", escape, {L"a\\"}},
        {"no quote character", L"\"a;b\"", noQuote, {L"\"a", L"b\""}},
        {"tab separated", L"1\t\t3", DefaultParserOptions(L'\t'), {L"1", L"", L"3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ParseAll(c.text, c.options), c.tokens);
    }
}

TEST(StringParserTest, EmptyInputAndReuse)
{
    CStringParser parser;
    EXPECT_EQ(parser.Parse(nullptr, DefaultParserOptions(L';')), 0);
    EXPECT_EQ(parser.Parse(L"", DefaultParserOptions(L';')), 0);
    EXPECT_EQ(parser.Parse(L"a;b;c", DefaultParserOptions(L';')), 3);
    EXPECT_EQ(parser.Parse(L"k:v", DefaultParserOptions(L':')), 2);
    EXPECT_EQ(parser.Token(1), L"v");
    // The earlier parse had a third token, c, which must not show through after reuse. Indexes out
    // of range give empty text.
    EXPECT_EQ(parser.Token(2), L"");
    EXPECT_EQ(parser.Token(-1), L"");
    EXPECT_EQ(parser.Parse(L"k:", DefaultParserOptions(L':')), 1);
}

TEST(KeyValueTextTest, ParseKeyValuePairs)
{
    StringMap map;
    EXPECT_EQ(ParseKeyValuePairs(L"a:1;b:2;a:3", map), 2);
    EXPECT_EQ(map[L"a"], L"3");
    EXPECT_EQ(map[L"b"], L"2");

    StringMap skipped = {{L"old", L"x"}};
    // The result is the size of the map, not the number of pairs read: old, c and d make 3. "k:"
    // is skipped because its trailing separator adds no second token, and the 2 in c:1:2 is
    // ignored.
    EXPECT_EQ(ParseKeyValuePairs(L"k:;plain;c:1:2;\"d:e\":f", skipped), 3);
    EXPECT_EQ(skipped.count(L"k"), 0u);
    EXPECT_EQ(skipped[L"c"], L"1");
    // The pair level removes the quotes, so the colon inside them splits.
    EXPECT_EQ(skipped[L"d"], L"e");

    StringMap none;
    // -1 means there was no text at all, 0 that the text held no pair.
    EXPECT_EQ(ParseKeyValuePairs(nullptr, none), -1);
    EXPECT_EQ(ParseKeyValuePairs(L"", none), -1);
    EXPECT_EQ(ParseKeyValuePairs(L"nothing", none), 0);
}

TEST(KeyValueTextTest, JoinKeyValuePairs)
{
    EXPECT_EQ(JoinKeyValuePairs({{L"key", L"value"}}), L"key:value");
    EXPECT_EQ(JoinKeyValuePairs({{L"a", L"1"}, {L"b", L""}}), L"a:1;b:");
    EXPECT_EQ(JoinKeyValuePairs({}), L"");
    StringMap back;
    // The joined temporary lives until the end of this statement, so the pointer stays valid
    // during the call. An empty value would not survive the round trip, as "b:" is skipped when
    // parsed.
    ParseKeyValuePairs(JoinKeyValuePairs({{L"a", L"1"}, {L"b", L"2"}}).c_str(), back);
    EXPECT_EQ(back, (StringMap{{L"a", L"1"}, {L"b", L"2"}}));
}

TEST(KeyValueTextTest, UrlParamMapKeepsTheFirstOccurrence)
{
    UrlParamMap params;
    EXPECT_EQ(params.Parse(L"a=1&b=2&a=3"), 3);
    EXPECT_EQ(params.Get(L"a"), L"1");
    EXPECT_EQ(params.Get(L"b"), L"2");
    EXPECT_EQ(params.Get(L"A"), L"");

    UrlParamMap odd;
    // A piece splits at its first =, so c gets "=d". Values are not percent-decoded, and pieces
    // lacking a name or a value are still counted.
    EXPECT_EQ(odd.Parse(L"x&=y&c==d&e=%41"), 4);
    EXPECT_EQ(odd.Get(L"c"), L"=d");
    EXPECT_EQ(odd.Get(L"x"), L"");
    EXPECT_EQ(odd.Get(L""), L"");
    EXPECT_EQ(odd.Get(L"e"), L"%41");
    EXPECT_EQ(odd.Parse(nullptr), 0);
}

TEST(StringParserTest, MangledTextNeverGivesMoreThanItHolds)
{
    const std::string sample = "a:1;\"b;c\":\"x\"\"y\";\\\"d:;;e=f&g==h";
    StringParserOptions escaped = DefaultParserOptions(L';');
    escaped.escape = L'\\';
    escaped.keepQuotes = 1;
    daxtest::ForEachMangledCopy(sample, "\";:\\&=", 500, 5, [&](const std::string& narrow) {
        std::wstring text(narrow.begin(), narrow.end());
        for (const auto& options : {DefaultParserOptions(L';'), escaped}) {
            CStringParser parser;
            int count = parser.Parse(text, options);
            size_t characters = 0;
            for (int i = 0; i < count; ++i)
                characters += parser.Token(i).size();
            // Tokens hold only characters of the input, and n separators give at most n + 1
            // tokens, so its length bounds both. A failing assert leaves just this call of the
            // lambda.
            ASSERT_LE(characters, text.size());
            ASSERT_LE(static_cast<size_t>(count), text.size() + 1);
        }
        // Nothing is compared from here on; the parsers only have to get through the text.
        StringMap map;
        ParseKeyValuePairs(text.c_str(), map);
        UrlParamMap params;
        params.Parse(text.c_str());
    });
}
