/*
 * Runs the stock database through what a goods download does to it: records built in memory are
 * written with the generated insert and update SQL, and FindShortItem then says how an incoming
 * record relates to the stored row. That answer depends on the item id and on the exact text of
 * the modified field. The fixture opens the database before each test, so a test can start with
 * its first statement at once. Stored columns are read back as one joined text, which lets a
 * single comparison cover several of them.
 */
#include "db/UserStockDB.h"

#include "common/TextConversion.h"
#include "tests/db/DbTestSupport.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

class UserStockDBTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // database that did not open.
        ASSERT_EQ(m_db.Open(L"shop", 2), 1);
    }

    static ShortItemRecord Item(const wchar_t* numIid, const wchar_t* modified)
    {
        ShortItemRecord item;
        item.banner = 1;
        item.num_iid = numIid;
        // The apostrophe would end an SQL literal early if the builders did not escape it, and the
        // two Chinese characters must come back as UTF-8.
        item.title = L"Tom's \u8336\u676f";
        item.nick = L"shop";
        item.price = L"12.50";
        item.num = 3;
        item.has_discount = true;
        item.modified = modified;
        item.dbstate = 3;
        return item;
    }

    // Joins the columns of the first matching row, each followed by a bar: dbstate 1 and group 9
    // give "1|9|". No match gives an empty text. The id goes into the SQL as it is, so it must
    // hold no quote.
    std::string Row(const char* columns, const wchar_t* numIid)
    {
        CppSQLite3Table rows = m_db.GetTableWide(
            L"select " + Utf8ToWide(columns) + L" from shortitem where num_iid='" + numIid + L"'");
        std::string text;
        for (int f = 0; rows.numRows() > 0 && f < rows.numFields(); ++f)
            text += std::string(rows.getStringField(f)) + "|";
        return text;
    }

    CUserStockDB m_db;
};

TEST_F(UserStockDBTest, SchemaHasItsFourTablesAndThreeIndexes)
{
    CppSQLite3Table rows = m_db.GetTable("select name from sqlite_master order by name;");
    std::string names;
    for (int i = 0; i < rows.numRows(); ++i) {
        rows.setRow(i);
        names += std::string(rows.getStringField(0)) + " ";
    }
    EXPECT_EQ(names, "index_localgroup index_localshortitem index_shortitem localgroup "
                     "localshortitem shortitem systemconfig ");
    EXPECT_EQ(m_db.GetTable("pragma table_info(localshortitem);").numRows(), 36);
}

// The goods download: insert new items, update changed ones, mark the rest.
TEST_F(UserStockDBTest, DownloadedItemsAreInsertedUpdatedOrMarked)
{
    ShortItemRecord item = Item(L"1001", L"2024-01-01 10:00:00");
    EXPECT_EQ(m_db.FindShortItem(item), kShortItemMissing);
    ASSERT_EQ(m_db.ExecDMLWide(BuildShortItemInsertSql(item)), 1);
    EXPECT_EQ(Row("title, nick, price, has_discount, dbstate, itemfilename, expandid", L"1001"),
              "Tom's \xE8\x8C\xB6\xE6\x9D\xAF|shop|12.50|1|3||0|");
    // Plants values the download does not supply, so the later checks can tell which columns a
    // state change or an update leaves alone.
    m_db.ExecDML("update shortitem set local_groupid=9, dbmodified='old' where num_iid='1001';");

    EXPECT_EQ(m_db.FindShortItem(item), kShortItemUnchanged);
    EXPECT_EQ(m_db.SetShortItemState(L"1001"), 1);
    EXPECT_EQ(Row("dbstate, local_groupid", L"1001"), "1|9|");
    EXPECT_NE(Row("dbmodified", L"1001"), "old|");

    ShortItemRecord changed = Item(L"1001", L"2024-01-01 10:00:00");
    changed.modified = L"2024-01-01 10:00:0O"; // letter O, not zero
    changed.nick = L"someone else";
    changed.title = L"new title";
    changed.dbstate = 2;
    EXPECT_EQ(m_db.FindShortItem(changed), kShortItemChanged);
    ASSERT_EQ(m_db.ExecDMLWide(BuildShortItemUpdateSql(changed)), 1);
    // The group and the nick keep their stored values although the incoming record carried another
    // nick.
    EXPECT_EQ(Row("title, nick, local_groupid, dbstate", L"1001"), "new title|shop|9|2|");
}

TEST_F(UserStockDBTest, ModifiedTextsCompareWithLetterCase)
{
    ShortItemRecord item = Item(L"2002", L"abc");
    ASSERT_EQ(m_db.ExecDMLWide(BuildShortItemInsertSql(item)), 1);
    item.modified = L"ABC";
    EXPECT_EQ(m_db.FindShortItem(item), kShortItemChanged);
    // Taken as SQL, this id would match every row and find the stored item; it must be compared as
    // plain text.
    EXPECT_EQ(m_db.FindShortItem(Item(L"2002' or '1'='1", L"abc")), kShortItemMissing);
}

TEST_F(UserStockDBTest, LookupsGoOnAfterTheDatabaseIsOpenedAgain)
{
    ShortItemRecord item = Item(L"3003", L"abc");
    ASSERT_EQ(m_db.ExecDMLWide(BuildShortItemInsertSql(item)), 1);
    EXPECT_EQ(m_db.FindShortItem(item), kShortItemUnchanged);
    m_db.close();
    // A closed database answers like an absent item instead of throwing, so callers cannot tell
    // the two apart by this result.
    EXPECT_EQ(m_db.FindShortItem(item), kShortItemMissing) << "closed";
    ASSERT_EQ(m_db.Open(L"shop", 2), 1);
    EXPECT_EQ(m_db.FindShortItem(item), kShortItemUnchanged);
    EXPECT_EQ(m_db.FindShortItem(Item(L"3004", L"abc")), kShortItemMissing);
}

} // namespace
