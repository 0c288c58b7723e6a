/*
 * Follows a platform price list until it becomes the gift lines a seller can choose from, the
 * record that shows such a line, and the two name dictionaries kept in the gift database. Tests
 * that load a list first call UseSite and script the answer, then let LoadGiftExpressChoice fetch
 * it through the client of the test world. StoreGiftDictionaries writes the names as one text per
 * dictionary, which must come back unchanged through the key-value parser. The remaining tests
 * build their values by hand and need no site.
 */
#include "goods/GiftExpressChoice.h"

#include "common/KeyValueText.h"
#include "common/TextConversion.h"
#include "goods/GiftBinding.h"
#include "goods/GiftExpressRecord.h"
#include "tests/goods/GiftBindTestWorld.h"

#include <gtest/gtest.h>
#include <random>

using daxtest::PriceEntry;
using daxtest::PriceGoods;

namespace {

// GoogleTest builds a new fixture for each test, so scripted answers and stored settings do not
// carry over.
class GiftExpressChoiceTest : public ::testing::Test {
protected:
    daxtest::GiftBindWorld m_world;
};

/// "code name price" per line, for comparing a whole choice at once.
std::vector<std::wstring> LineTexts(const GiftExpressChoice& choice)
{
    std::vector<std::wstring> texts;
    // The parts are group caption, express code, name and description, goods code and name, then
    // express price, goods price and their sum in cents. One differing field shows up in the
    // failure text of its line.
    for (const GiftExpressLine& line : choice.lines)
        texts.push_back(
            line.groupCaption + L"|" + line.info.express_code + L"|" + line.info.express_name +
            L"|" + line.info.express_desc + L"|" + line.info.goods_code + L"|" +
            line.info.goods_name + L"|" + std::to_wstring(line.info.express_price) + L"|" +
            std::to_wstring(line.info.goods_price) + L"|" + std::to_wstring(line.TotalPrice()));
    return texts;
}

// Parses with ParseKeyValuePairs, so a test proves that writer and reader agree and not merely
// that the text looks right. The map compares pairs, not the order they were written in.
StringMap ReadBack(const std::wstring& text)
{
    StringMap map;
    ParseKeyValuePairs(text.c_str(), map);
    return map;
}

} // namespace

TEST_F(GiftExpressChoiceTest, OnlyTbEntriesBecomeLinesInListOrder)
{
    m_world.UseSite();
    // One line arises per pair of a TB entry and its goods, so the first entry gives two. "12x",
    // the empty price and 4294967296, which is one more than 32 bits can hold, are the bad prices.
    m_world.ScriptPriceList(
        PriceEntry("TB", "YTO", "圆通", "800",
                   PriceGoods("G1", "纸巾", "1200") + "," + PriceGoods("G2", "坏价", "12x")) +
        "," + PriceEntry("tb", "STO", "申通", "100", PriceGoods("G9", "小写", "1")) + "," +
        PriceEntry("PDD", "ZTO", "中通", "-5", PriceGoods("G8", "别家", "5")) + "," +
        PriceEntry("TB", "EMS", "邮政", "", PriceGoods("G1", "纸巾大包", "4294967296")));
    std::wstring error;
    const GiftExpressChoice choice = LoadGiftExpressChoice(m_world.m_client, &error);
    EXPECT_EQ(error, L"");
    // Counts every entry of the answer, including the two that give no line. StoreGiftDictionaries
    // needs this to tell an empty list from one without TB entries.
    EXPECT_EQ(choice.listedEntries, 4u);
    EXPECT_EQ(LineTexts(choice),
              (std::vector<std::wstring>{
                  L"圆通        单价:[￥8.00]:|YTO|圆通|desc-YTO|G1|纸巾|800|1200|2000",
                  L"圆通        单价:[￥8.00]:|YTO|圆通|desc-YTO|G2|坏价|800|0|800",
                  L"邮政        单价:[￥0.00]:|EMS|邮政|desc-EMS|G1|纸巾大包|0|0|0",
              }))
        << "\"tb\" and other types are dropped; bad prices read as 0";
    // The dictionaries keep list order. G1 appears under YTO and again under EMS: it stays first
    // but is now called 纸巾大包, while the line built from YTO keeps its own name.
    EXPECT_EQ(choice.expresses, (GiftDictionary{{L"YTO", L"圆通"}, {L"EMS", L"邮政"}}));
    EXPECT_EQ(choice.goods, (GiftDictionary{{L"G1", L"纸巾大包"}, {L"G2", L"坏价"}}))
        << "a code met again keeps its place and takes the later name";
}

TEST_F(GiftExpressChoiceTest, PricesTheRecordCannotHoldLeaveTheLineOut)
{
    // 2147483647 is the largest value of a signed 32-bit price and 2147483648 the first that does
    // not fit. The entries hold plain pointers to these locals, which therefore have to outlive
    // the call.
    GiftGoodsPrice fits{L"G1", L"一", 2147483647u};
    GiftGoodsPrice tooLarge{L"G2", L"二", 2147483648u};
    GiftExpressPrice cheap{L"TB", L"YTO", L"圆通", 5, L"", {&fits, &tooLarge}};
    // Here the express price itself is too large, so even goods with a fitting price give no line.
    GiftExpressPrice dear{L"TB", L"SF", L"顺丰", 3000000000u, L"", {&fits}};
    const GiftExpressChoice choice = BuildGiftExpressChoice({&cheap, &dear});
    ASSERT_EQ(choice.lines.size(), 1u);
    EXPECT_EQ(choice.lines[0].info.goods_price, 2147483647);
    // 2147483647 + 5 lies beyond the range of the signed price fields, so the sum has to be formed
    // in a wider type.
    EXPECT_EQ(choice.lines[0].TotalPrice(), 2147483652u) << "the total does not wrap";
    EXPECT_EQ(FormatGiftYuan(choice.lines[0].TotalPrice()), L"￥21474836.52");
    EXPECT_EQ(choice.expresses.size(), 2u) << "the names still enter the dictionaries";
}

TEST_F(GiftExpressChoiceTest, MoneyTexts)
{
    // The input is cents and two decimals are written every time: 5 becomes 0.05 and 1234 becomes
    // 12.34. The last value is twice 4294967295.
    const struct {
        std::uint64_t cents;
        const wchar_t* text;
    } cases[] = {
        {0, L"￥0.00"},
        {5, L"￥0.05"},
        {800, L"￥8.00"},
        {1234, L"￥12.34"},
        {8589934590ull, L"￥85899345.90"}, // two 32-bit prices added
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGiftYuan(c.cents), c.text) << c.cents;
    EXPECT_EQ(GiftExpressGroupCaption(L"圆通", 800), L"圆通        单价:[￥8.00]:");
}

TEST_F(GiftExpressChoiceTest, TheDefaultLineNeedsBothCodes)
{
    GiftExpressInfo line;
    line.express_code = L"YTO";
    line.goods_code = L"G1";
    const struct {
        const wchar_t* express;
        const wchar_t* goods;
        bool isDefault;
    } cases[] = {
        {L"YTO", L"G1", true},
        {L"YTO", L"G2", false}, // same express, other goods
        {L"ZTO", L"G1", false}, // same goods, other express
        {L"", L"", false},      // no default stored yet
    };
    // The stored default carries a name that differs from the line, so a comparison that looked at
    // names would fail the first case.
    for (const auto& c : cases) {
        GiftExpressInfo current;
        current.express_code = c.express;
        current.goods_code = c.goods;
        current.express_name = L"names do not count";
        EXPECT_EQ(IsDefaultGiftExpressLine(line, current), c.isDefault)
            << WideToUtf8A(c.express) << "/" << WideToUtf8A(c.goods);
    }
}

TEST_F(GiftExpressChoiceTest, TheRecordMarksTheDefaultInsteadOfABox)
{
    // Prices are set in cents: 1200 shows as ￥12.00, and 800 + 1200 as ￥20.00.
    GiftExpressLine line;
    line.groupCaption = GiftExpressGroupCaption(L"圆通", 800);
    line.info.goods_name = L"纸巾";
    line.info.express_price = 800;
    line.info.goods_price = 1200;
    const CGiftExpressRecord chosen(line, true);
    const CGiftExpressRecord other(line, false);
    EXPECT_EQ(chosen.m_goodsPrice.GetCaption(), L"￥12.00");
    EXPECT_EQ(chosen.m_totalPrice.GetCaption(), L"￥20.00");
    EXPECT_EQ(chosen.m_group.GetGroupCaption(), L"圆通        单价:[￥8.00]:");
    // The default line shows bold blue text and the other line an unchecked box without a caption,
    // so a user can tick only what is not yet the default.
    EXPECT_TRUE(chosen.IsDefault());
    EXPECT_EQ(chosen.m_selection.GetCaption(), L"默认选择");
    EXPECT_TRUE(chosen.m_selection.IsBold());
    EXPECT_EQ(chosen.m_selection.GetTextColor(), ReportRgb(0, 0, 255));
    EXPECT_FALSE(other.IsDefault());
    EXPECT_TRUE(other.m_selection.HasCheckbox());
    EXPECT_FALSE(other.m_selection.IsChecked());
    EXPECT_EQ(other.m_selection.GetCaption(), L"");
    EXPECT_EQ(chosen.GetItemCount(), 1 + CGiftExpressRecord::kDataItemCount);
    // Item 0 is the row number, hence the 1 added to the count above and the group at position 1.
    EXPECT_EQ(chosen.GetItem(1), &chosen.m_group) << "the data items follow the row number";
}

TEST_F(GiftExpressChoiceTest, DictionaryTextsReadBackWhole)
{
    EXPECT_EQ(JoinGiftDictionary({{L"YTO", L"圆通"}, {L"ZTO", L"中通"}}), L"YTO:圆通;ZTO:中通")
        << "plain names stay plain";
    EXPECT_EQ(JoinGiftDictionary({}), L"");
    // Colon, semicolon and quote are the characters the joined text itself uses, so names holding
    // them have to be written in a form the parser can undo. One code contains a colon as well,
    // since the key side needs the same care.
    const GiftDictionary awkward = {
        {L"A", L"礼品:大号"},    // colon
        {L"B", L"纸巾;抽纸"},    // semicolon
        {L"C", L"\"精选\"袜子"}, // quotes
        {L"D", L"a:\"b\";c\"\""}, {L"E:1", L"code with a colon"}, {L"F", L"\""}, {L"G", L"plain"},
    };
    const StringMap back = ReadBack(JoinGiftDictionary(awkward));
    EXPECT_EQ(back, StringMap(awkward.begin(), awkward.end()));
}

TEST_F(GiftExpressChoiceTest, RandomNamesReadBackWhole)
{
    // A fixed seed repeats the same names on a given standard library, so a failure can be
    // reproduced.
    std::mt19937 random(20231115);
    // The quote stands in the alphabet twice and is drawn for a quarter of the characters, which
    // makes runs of quotes beside separators frequent.
    const std::wstring alphabet = L"ab:;\"\" 礼";
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(1, 8);
    for (int round = 0; round < 2000; ++round) {
        GiftDictionary dictionary;
        StringMap expected;
        for (int pair = 0; pair < 3; ++pair) {
            std::wstring name;
            for (int i = length(random); i > 0; --i)
                name += alphabet[pick(random)];
            // Codes stay plain and distinct, c0 to c2; only the names vary. Two equal codes would
            // merge in the map and hide a lost pair.
            const std::wstring code = L"c" + std::to_wstring(pair);
            dictionary.emplace_back(code, name);
            expected[code] = name;
        }
        const std::wstring text = JoinGiftDictionary(dictionary);
        ASSERT_EQ(ReadBack(text), expected) << WideToUtf8A(text);
    }
}

TEST_F(GiftExpressChoiceTest, DictionariesAreStoredOnlyAfterAListWithEntries)
{
    const wchar_t* express = GiftUserConfig::kExpressDictName;
    const wchar_t* goods = GiftUserConfig::kGoodsDictName;
    m_world.UseSite();
    m_world.ScriptPriceList("");
    GiftExpressChoice empty = LoadGiftExpressChoice(m_world.m_client);
    // No entry was listed, so nothing is written and names stored earlier would survive.
    // StoredConfig gives "none" for a missing setting, otherwise the text, a bar and the number.
    EXPECT_FALSE(StoreGiftDictionaries(m_world.m_gift, empty));
    EXPECT_EQ(m_world.StoredConfig(express, 4), L"none");

    // A failed request also leaves the list without entries, so it must not wipe the dictionaries
    // either. The error text joins code, message, sub-code and sub-message.
    m_world.m_site.Relay().Script(
        daxfake::FakeGiftSite::kExpressList,
        {{daxfake::FakePlatformRelay::ErrorAnswer(50, "down", "isp.busy", "稍后再试")}});
    std::wstring error;
    const GiftExpressChoice failed = LoadGiftExpressChoice(m_world.m_client, &error);
    EXPECT_EQ(error, L"(50)down(isp.busy)稍后再试");
    EXPECT_FALSE(StoreGiftDictionaries(m_world.m_gift, failed));
    EXPECT_EQ(m_world.StoredConfig(goods, 5), L"none");

    // The list has an entry but no TB line. The deciding point is that something was listed, so
    // both dictionaries are stored, as empty texts.
    m_world.ScriptPriceList(PriceEntry("PDD", "ZTO", "中通", "1", PriceGoods("G8", "别家", "5")));
    const GiftExpressChoice otherTypes = LoadGiftExpressChoice(m_world.m_client);
    EXPECT_TRUE(otherTypes.lines.empty());
    EXPECT_TRUE(StoreGiftDictionaries(m_world.m_gift, otherTypes));
    EXPECT_EQ(m_world.StoredConfig(express, 4), L"|4") << "an entry of another type empties them";
    EXPECT_EQ(m_world.StoredConfig(goods, 5), L"|5");

    // Names with a separator go the whole way through the database and come back as the same
    // pairs.
    m_world.ScriptPriceList(
        PriceEntry("TB", "YTO", "圆通:快", "800",
                   PriceGoods("G1", "纸巾", "1200") + "," + PriceGoods("G2", "袜子;棉", "300")));
    EXPECT_TRUE(StoreGiftDictionaries(m_world.m_gift, LoadGiftExpressChoice(m_world.m_client)));
    std::wstring value;
    int ivalue = 0;
    m_world.m_gift.GetUserConfig(express, 4, value, ivalue);
    EXPECT_EQ(ivalue, 4);
    EXPECT_EQ(ReadBack(value), (StringMap{{L"YTO", L"圆通:快"}}));
    m_world.m_gift.GetUserConfig(goods, 5, value, ivalue);
    EXPECT_EQ(ivalue, 5);
    EXPECT_EQ(ReadBack(value), (StringMap{{L"G1", L"纸巾"}, {L"G2", L"袜子;棉"}}));
}
