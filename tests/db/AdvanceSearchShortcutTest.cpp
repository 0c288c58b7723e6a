/*
 * Checks how one row of advancesearch_shortcut_lnk becomes an AdvanceSearchShortcut. The tests put
 * rows into the fixture's m_db with plain SQL, load them by id and compare the result with a
 * struct built by hand. The two condition columns are stored encoded, so a full match also proves
 * the decoding.
 */
#include "db/AdvanceSearchShortcut.h"

#include "common/Base64.h"
#include "common/TextConversion.h"
#include "db/SqlText.h"
#include "tests/db/TradeDBTestSupport.h"

#include <gtest/gtest.h>

namespace {

class AdvanceSearchShortcutTest : public daxtest::TradeDBTest {
protected:
    // The stored form of a condition text: Base64 of its ANSI bytes.
    static std::string Stored(const std::wstring& text)
    {
        const std::string ansi = WideToAnsi(text);
        // The length passed is the count of ANSI bytes, which exceeds the count of characters once
        // the text holds Chinese.
        return WideToUtf8A(Base64EncodeToString(ansi.data(), static_cast<long long>(ansi.size())));
    }
};

TEST_F(AdvanceSearchShortcutTest, RowIsReadWithDecodedConditionTexts)
{
    const std::wstring xml = L"<items><item name='收货人' value=\"O'Neil\"/></items>";
    const std::wstring sql = L"b.receiver_name like '%张%'";
    ASSERT_EQ(m_db.ExecDML("insert into advancesearch_shortcut_lnk(id,dbflag,cmdid,cmdtype,name,"
                           "desc,caption,position,is_show,state,orderbyid,seqencing,pageno,"
                           "pagesize,paramcontent,conditionsql) values (5,0,0,3,'待发''货',"
                           "'描述',' ',2,1,1,4,1,2,5000," +
                           SqlQuote(Stored(xml)) + "," + SqlQuote(Stored(sql)) + ");"),
              1);
    AdvanceSearchShortcut shortcut;
    ASSERT_TRUE(LoadAdvanceSearchShortcut(m_db, 5, shortcut));
    // The inserted cmdtype 3 and the caption have no counterpart here; the tail 4, 1, 2, 5000
    // follows orderbyid, seqencing, pageno and pagesize.
    const AdvanceSearchShortcut expected{5, 1, L"待发'货", L"描述", 1, 4, 1, 2, 5000, xml, sql};
    EXPECT_EQ(shortcut, expected);
}

TEST_F(AdvanceSearchShortcutTest, NullsAndEmptyConditionsReadAsZeroAndEmpty)
{
    ASSERT_EQ(m_db.ExecDML("insert into advancesearch_shortcut_lnk(id,paramcontent) "
                           "values (6,'');"),
              1);
    AdvanceSearchShortcut shortcut;
    // A stale value, so the test fails if the loader skips an empty column instead of clearing the
    // field.
    shortcut.paramcontent = L"old";
    ASSERT_TRUE(LoadAdvanceSearchShortcut(m_db, 6, shortcut));
    AdvanceSearchShortcut expected;
    expected.id = 6;
    EXPECT_EQ(shortcut, expected);
}

TEST_F(AdvanceSearchShortcutTest, MissingRowOrFailedSelectLeavesShortcutAlone)
{
    AdvanceSearchShortcut shortcut;
    shortcut.name = L"keep";
    EXPECT_FALSE(LoadAdvanceSearchShortcut(m_db, 7, shortcut));
    // Never opened, so the select itself fails; the caller gets the same false as for a missing
    // row.
    CUserTradeDB closed;
    EXPECT_FALSE(LoadAdvanceSearchShortcut(closed, 7, shortcut));
    EXPECT_EQ(shortcut.name, L"keep");
}

} // namespace
