/*
 * Checks how a list of search condition items becomes XML text and is read back. Writing puts the
 * numbers in as plain text and the condition word and values as Base64 of their code page bytes;
 * reading reverses this and yields an empty list for text it can't use. The tests that encode
 * Chinese text set the code page first, because the expected bytes depend on it.
 */
#include "search/ConditionItemsXml.h"

#include "common/TextConversion.h"

#include <gtest/gtest.h>

namespace {

CustomConditionItem Item(int id, int depth, int type, int fieldid, int relation,
                         std::wstring condition, std::vector<std::wstring> params)
{
    return {id, depth, type, fieldid, relation, std::move(condition), std::move(params)};
}

TEST(ConditionItemsXml, EmptyConditionIsTheBareItemsElement)
{
    EXPECT_EQ(WriteConditionItems({}), L"<items></items>");
    EXPECT_TRUE(ReadConditionItems(L"<items></items>").empty());
}

// Four bytes encode to eight characters ending in "==", and twelve bytes to sixteen without
// padding. The second item shows that an empty word and an empty value list still write their
// elements.
TEST(ConditionItemsXml, WritesNumbersAndBase64OfCodePage936Bytes)
{
    SetAnsiCodePage("");
    const CustomConditionItems items{
        Item(0, 0, 4, 4, -1, L"包含", {L"等待卖家发货"}),
        Item(2, 0, 6, 1, 1, L"", {}),
    };
    // "包含" is B0 FC BA AC in code page 936; "等待卖家发货" B5 C8 B4 FD C2 F4 BC D2 B7 A2 BB F5.
    EXPECT_EQ(WriteConditionItems(items),
              L"<items><item><id>0</id><depth>0</depth><type>4</type><fieldid>4</fieldid>"
              L"<relation>-1</relation><condition>sPy6rA==</condition>"
              L"<params>tci0/cL0vNK3orv1</params></item>"
              L"<item><id>2</id><depth>0</depth><type>6</type><fieldid>1</fieldid>"
              L"<relation>1</relation><condition></condition><params></params></item></items>");
}

// Three values in one item must come back as three, so the separator between them is tested too;
// none of the values holds a comma itself.
TEST(ConditionItemsXml, ChineseValuesWithQuotesAndCommasRoundTrip)
{
    SetAnsiCodePage("");
    const CustomConditionItems items{
        Item(0, 0, 5, 22, -1, L"不包含", {L"急", L"O'Neil", L"50%_off"}),
        Item(2, 0, 1, 10, 0, L">=", {L"2"}),
    };
    EXPECT_EQ(ReadConditionItems(WriteConditionItems(items)), items);
}

// Unusable text gives an empty list, not a failure. A well-formed item under another root doesn't
// count, while an item element without children does.
TEST(ConditionItemsXml, ReadingTolerantOfWhatTheStoredTextHolds)
{
    struct Case {
        const char* what;
        std::wstring text;
        size_t items;
    };
    const Case cases[] = {
        {"not XML", L"items><item>", 0},
        {"foreign root", L"<conditions><item><fieldid>4</fieldid></item></conditions>", 0},
        {"other children skipped", L"<items><x/><item></item><note>1</note></items>", 1},
        {"empty text", L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadConditionItems(c.text).size(), c.items);
    }
}

// An item written without values has an empty params element, so it reads back with one empty
// value: {} becomes {""}. Code that uses the values has to expect that.
TEST(ConditionItemsXml, AbsentElementsReadAsZeroAndEmptyParamsAsOneEmptyValue)
{
    const CustomConditionItems items =
        ReadConditionItems(L"<items><item><fieldid>12</fieldid><relation>-1</relation>"
                           L"<params></params></item></items>");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, 0);
    EXPECT_EQ(items[0].type, 0);
    EXPECT_EQ(items[0].fieldid, 12);
    EXPECT_EQ(items[0].relation, -1);
    EXPECT_EQ(items[0].condition, L"");
    EXPECT_EQ(items[0].params, std::vector<std::wstring>{L""});
}

// The comma is also the separator in the stored text, so "A1, B2" is split on reading and the
// space after the comma is lost.
TEST(ConditionItemsXml, ValueWithCommaReadsBackAsTwoTrimmedValues)
{
    SetAnsiCodePage("");
    const CustomConditionItems items =
        ReadConditionItems(WriteConditionItems({Item(0, 0, 5, 8, -1, L"包含", {L"A1, B2"})}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].params, (std::vector<std::wstring>{L"A1", L"B2"}));
}

// A question mark typed by the user is an ordinary character and must not be taken for a failed
// conversion. The result is the whole offending value, here the second one, since "ok" passes.
TEST(ConditionItemsXml, ValuesOutsideTheCodePageAreNamed)
{
    SetAnsiCodePage("");
    EXPECT_FALSE(FindValueOutsideAnsiCodePage({Item(0, 0, 5, 22, -1, L"包含", {L"急?"})}));
    const auto outside =
        FindValueOutsideAnsiCodePage({Item(0, 0, 5, 22, -1, L"包含", {L"ok", L"😀礼物"})});
    ASSERT_TRUE(outside);
    EXPECT_EQ(*outside, L"😀礼物");
}

} // namespace
