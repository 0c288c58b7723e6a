/*
 * Checks the helpers that turn what is typed into the gift search into SQL value lists and page
 * numbers, and the reading of the code-to-name dictionaries. The text helpers are plain functions
 * tested from tables of input and expected output. The dictionary reader needs a gift database,
 * which a fixture opens. An empty result from a list helper means that there is no condition.
 */
#include "goods/GiftSearchForm.h"

#include "db/GiftDB.h"
#include "tests/db/DbTestSupport.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

namespace {

// One line of the two tables that map text to text; the note names the case when it fails.
struct TextCase {
    const char* note;
    std::wstring input;
    std::wstring expected;
};

// The names come first, quoted and in input order. Then follow the provinces without their 省, and
// last the full municipality names. So 浙江省 and 北京 give four literals. Duplicates are kept: 北京市 is
// listed twice. A 省 in first place is not cut off, as that would leave an empty literal.
TEST(GiftSearchForm, ProvincesOfAnAreaSet)
{
    const TextCase cases[] = {
        {"a province with 省 once more without it, then the municipality", L"浙江省,北京,",
         L"'浙江省','北京','浙江','北京市'"},
        {"no names: no condition", L"", L""},
        {"separators only: no condition", L",,", L""},
        {"省 as the first character is kept as it is", L"省,", L"'省'"},
        {"apostrophes are doubled in both forms", L"江'浙省,", L"'江''浙省','江''浙'"},
        {"municipalities in the fixed order 北京 天津 重庆 上海", L"上海,重庆,天津,北京,",
         L"'上海','重庆','天津','北京','北京市','天津市','重庆市','上海市'"},
        {"regions without 省 stay single", L"黑龙江省,广西壮族自治区,",
         L"'黑龙江省','广西壮族自治区','黑龙江'"},
        {"a stored 北京市 still adds the full name", L"北京市,", L"'北京市','北京市'"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(GiftProvincesText(c.input), c.expected);
    }
}

// Every carriage return goes, the text is split at line feeds, and empty lines are dropped. Spaces
// are not trimmed, so a line of two spaces becomes the literal '  '.
TEST(GiftSearchForm, LookupListOfPastedLines)
{
    const TextCase cases[] = {
        {"Windows line breaks and a trailing one", L"YT1\r\nYT2\r\n", L"'YT1','YT2'"},
        {"empty lines are dropped", L"\nYT1\n\n\r\nYT2\n\n", L"'YT1','YT2'"},
        {"a line of spaces counts as a value", L"  \nYT1", L"'  ','YT1'"},
        {"apostrophes are doubled", L"O'Brien\r\n1'2", L"'O''Brien','1''2'"},
        {"nothing but line breaks", L"\r\n\n\r", L""},
        {"empty text", L"", L""},
        {"a carriage return inside a line goes too", L"Y\rT1", L"'YT1'"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(BuildGiftLookupList(c.input), c.expected);
    }
}

TEST(GiftSearchForm, TenThousandLinesBecomeTenThousandLiterals)
{
    std::wstring text;
    for (int i = 0; i < 10000; ++i)
        text += L"YT" + std::to_wstring(i) + L"\r\n";
    const std::wstring list = BuildGiftLookupList(text);
    // The values contain no commas, so 9999 separators mean 10000 literals, with none after the
    // last.
    EXPECT_EQ(std::count(list.begin(), list.end(), L','), 9999);
    EXPECT_EQ(list.substr(0, 11), L"'YT0','YT1'");
    EXPECT_EQ(list.substr(list.size() - 8), L"'YT9999'");
}

// Both functions read leading digits and treat zero or no number as not given: the page becomes 1
// and the size 2000. So "12abc" gives 12, and a number too large for an int stops at INT_MAX.
TEST(GiftSearchForm, PageFieldsFallBackToThePaneDefaults)
{
    struct Case {
        const char* note;
        std::wstring text;
        int page;
        int size;
    } const cases[] = {
        {"numbers are taken", L"3", 3, 3},
        {"zero takes the defaults", L"0", 1, 2000},
        {"zeros", L"000", 1, 2000},
        {"empty", L"", 1, 2000},
        {"not a number", L"abc", 1, 2000},
        {"leading digits", L"12abc", 12, 12},
        {"beyond 32 bits is capped", L"99999999999", INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(GiftPageNumber(c.text), c.page);
        EXPECT_EQ(GiftPageSize(c.text), c.size);
    }
}

class GiftDictionaryTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        // The base prepares the folder before the gift database is opened.
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_gift.Open(L"tbgift", 102), 1);
    }
    CGiftDB m_gift;
};

// The last argument of SetUserConfig is the ivalue. The reader is not given one, so it has to know
// that express rows use 4 and goods rows use 5.
TEST_F(GiftDictionaryTest, RowsCountOnlyWithTheirOwnIvalue)
{
    m_gift.SetUserConfig(kGiftExpressDictName, kGiftExpressDictKey, L"ZTO:中通;SF:顺丰", 4);
    EXPECT_EQ(ReadGiftDictionary(m_gift, kGiftExpressDictName, kGiftExpressDictKey),
              (StringMap{{L"SF", L"顺丰"}, {L"ZTO", L"中通"}}));
    EXPECT_TRUE(ReadGiftDictionary(m_gift, kGiftGoodsDictName, kGiftGoodsDictKey).empty())
        << "no goods row";

    m_gift.SetUserConfig(kGiftGoodsDictName, kGiftGoodsDictKey, L"G1:香皂", 4);
    EXPECT_TRUE(ReadGiftDictionary(m_gift, kGiftGoodsDictName, kGiftGoodsDictKey).empty())
        << "another ivalue is another row's use";
    // Pairs are split at semicolons and then at the colon. "broken" has no colon and is skipped
    // without losing the pair before it.
    m_gift.SetUserConfig(kGiftGoodsDictName, kGiftGoodsDictKey, L"G1:香皂;broken", 5);
    EXPECT_EQ(ReadGiftDictionary(m_gift, kGiftGoodsDictName, kGiftGoodsDictKey),
              (StringMap{{L"G1", L"香皂"}}));
    m_gift.SetUserConfig(kGiftGoodsDictName, kGiftGoodsDictKey, L"", 5);
    EXPECT_TRUE(ReadGiftDictionary(m_gift, kGiftGoodsDictName, kGiftGoodsDictKey).empty());
}

} // namespace
