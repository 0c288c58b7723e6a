/*
 * Checks how an ini file becomes a VelmoraSettings record and how its goods text becomes a map.
 * Loading changes a record that already holds defaults, so each case shows either a default that
 * survives or a value that replaces it. The goods parser is also tested alone, since its splitting
 * and quoting rules have the most edge cases.
 */
#include "app/core/VelmoraSettings.h"

#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(VelmoraSettingsTest, MissingFileKeepsTheDefaults)
{
    VelmoraSettings settings;
    // The folder is new and nothing is written to it, so the path names a file that does not
    // exist.
    LoadVelmoraSettings(settings, daxtest::MakeTempDir("velmora") / "velmora.ini");
    EXPECT_EQ(settings.m_key, "00000000");
    EXPECT_EQ(settings.m_secret, "") << "a secret built into the program";
    EXPECT_EQ(settings.m_title, "");
    EXPECT_EQ(settings.m_doudianUserName, "菜鸟代发礼品");
    EXPECT_EQ(settings.m_batchConsignment, 0);
    EXPECT_EQ(settings.m_dbOperation, 0);
    EXPECT_EQ(settings.m_printPageSize, 500);
    EXPECT_TRUE(settings.m_goods.empty());
}

TEST(VelmoraSettingsTest, ReadsTheFile)
{
    const auto dir = daxtest::MakeTempDir("velmora");
    std::ofstream(dir / "velmora.ini")
        << "[system]\nkey=12345678\nsecret=abc\ntitle=礼品\ndoudianusername=\n"
           "batchconsignment=1\ndboperation=2\nprintpagesize=oops\n"
           "[templateurl]\ntaobao=https://t.example/1\n[dict]\ngoods=a:1;b:x:2\n";
    VelmoraSettings settings;
    LoadVelmoraSettings(settings, dir / "velmora.ini");
    EXPECT_EQ(settings.m_key, "12345678");
    EXPECT_EQ(settings.m_secret, "abc");
    EXPECT_EQ(settings.m_title, "礼品");
    EXPECT_EQ(settings.m_doudianUserName, "菜鸟代发礼品"); // empty keeps the default
    EXPECT_EQ(settings.m_batchConsignment, 1);
    EXPECT_EQ(settings.m_dbOperation, 2);
    // A number that cannot be read becomes 0 and does not fall back to the default of 500, unlike
    // the empty name above.
    EXPECT_EQ(settings.m_printPageSize, 0);
    EXPECT_EQ(settings.m_taobaoTemplateUrl, "https://t.example/1");
    EXPECT_EQ(settings.m_goods, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    std::filesystem::remove_all(dir);
}

TEST(VelmoraSettingsTest, GoodsTextBecomesAMap)
{
    using Map = std::map<std::string, std::string>;
    // The text is split at semicolons first, and quotes are dropped in that step; each piece is
    // then split at colons. A piece maps its first part to its third, or to its second if there
    // are only two. So b:y:z:4 gives b to z and ignores the 4, and a:"x:y" has become a:x:y by the
    // second split and gives a to y.
    struct Case {
        const char* note;
        const char* text;
        Map expected;
    } cases[] = {
        {"two parts map first to second", "a:1;b:2", {{"a", "1"}, {"b", "2"}}},
        {"three parts map first to third", "a:x:3;b:y:z:4", {{"a", "3"}, {"b", "z"}}},
        {"one part is skipped", "lonely;a:1", {{"a", "1"}}},
        {"a later piece wins", "a:1;a:2", {{"a", "2"}}},
        {"quotes keep a separator", "\"a;b\":1", {{"a;b", "1"}}},
        {"quotes are gone before the second split", "a:\"x:y\"", {{"a", "y"}}},
        {"two quotes in quotes give one and end the quoting", "\"a\"\"b;c:1", {{"c", "1"}}},
        {"trailing separators add nothing", "a:1;", {{"a", "1"}}},
        {"an empty value after a colon is one part", "a:;b:2", {{"b", "2"}}},
        {"empty pieces are skipped", ";;a:1", {{"a", "1"}}},
        {"a lone quote is empty", "\"", {}},
        {"empty text", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ParseVelmoraGoods(c.text), c.expected);
    }
}

} // namespace
