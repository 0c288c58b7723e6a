/*
 * Checks how the default quick-search entries are written to the shortcut table and read back as
 * links for one pane. Syncing may be repeated at will: it adds missing entries and renews their
 * texts, but leaves alone what the user has set. Loading returns the visible links of a pane in
 * order of position.
 */
#include "db/SearchShortcutRows.h"

#include "tests/db/TradeDBFolderTest.h"

#include <gtest/gtest.h>

namespace {

class SearchShortcutRowsTest : public daxtest::TradeDBFolderTest {
protected:
    int Scalar(const std::string& sql) { return m_db.execScalar(sql.c_str()); }
};

TEST_F(SearchShortcutRowsTest, DefaultsAreWrittenOnceAndKeepTheUsersChoices)
{
    SyncSearchShortcutRows(m_db, QuickSearchDefaults(300), 300);
    SyncSearchShortcutRows(m_db, QuickSearchDefaults(500), 500);
    EXPECT_EQ(Scalar("select count(*) from search_shortcut_lnk where cmdtype=300"), 22);
    EXPECT_EQ(Scalar("select count(*) from search_shortcut_lnk where cmdtype=500"), 6);
    EXPECT_EQ(Scalar("select position from search_shortcut_lnk where cmdtype=300 and cmdid=6"), 10);

    // The user hides one entry and moves another; an older version named a third.
    m_db.execDML("update search_shortcut_lnk set is_show=0 where cmdtype=300 and cmdid=1");
    // Position and caption belong to the user and must survive the next sync. Name and description
    // belong to the program and are written again when they differ from the defaults.
    m_db.execDML("update search_shortcut_lnk set position=99,caption='mine' where cmdtype=300 and "
                 "cmdid=7");
    m_db.execDML("update search_shortcut_lnk set name='old',desc='old' where cmdtype=300 and "
                 "cmdid=10");
    // Only pane 300 is synced again. The total of 28 below is its 22 entries plus the 6 of pane
    // 500, so nothing was added twice.
    SyncSearchShortcutRows(m_db, QuickSearchDefaults(300), 300);

    EXPECT_EQ(Scalar("select count(*) from search_shortcut_lnk"), 28) << "no second copy";
    EXPECT_EQ(Scalar("select is_show from search_shortcut_lnk where cmdtype=300 and cmdid=1"), 0);
    EXPECT_EQ(Scalar("select position from search_shortcut_lnk where cmdtype=300 and cmdid=7"), 99);
    CppSQLite3Query renamed =
        m_db.ExecQuery("select name,desc from search_shortcut_lnk where cmdtype=300 and cmdid=10");
    EXPECT_STREQ(renamed.getStringField(0), "已发货待签收+有退款");
    EXPECT_STREQ(renamed.getStringField(1), "已经执行发货，有退款的订单");
}

TEST_F(SearchShortcutRowsTest, TextsWithQuotesAreStoredAsTheyAreAndBadIdsSkipped)
{
    // The first row has a zero id and must be skipped. The second holds quotes and SQL text that
    // must be stored as plain text.
    const QuickSearchDefault rows[] = {
        {0, 1, L"skipped", L"", 1},
        {3, 2, L"it's", L"a 'quoted'; drop table trade;--", 1},
    };
    SyncSearchShortcutRows(m_db, rows, 100);
    // The second run must recognise the stored row despite its quotes, otherwise a copy would be
    // added.
    SyncSearchShortcutRows(m_db, rows, 100);
    EXPECT_EQ(Scalar("select count(*) from search_shortcut_lnk"), 1);
    EXPECT_TRUE(m_db.tableExists("trade"));
    const auto links = LoadShortcutLinkRows(m_db, 100);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].text, L"it's");
    EXPECT_EQ(links[0].desc, L"a 'quoted'; drop table trade;--");
}

TEST_F(SearchShortcutRowsTest, ShownLinksComeInPositionOrderWithTheirCaption)
{
    // Four rows must stay out: one hidden, one with dbflag set, one with cmdid 0 and one of
    // another pane. Three of them have position 0 and would come first if they were let through.
    // The others, at positions 1, 3 and 4, give the order 2, 1, 6.
    m_db.execDML(
        "insert into search_shortcut_lnk(dbflag,cmdid,cmdtype,name,desc,caption,position,is_show) "
        "values(0,1,100,'first','d1','',3,1),(0,2,100,'second','d2','own',1,1),"
        "(0,3,100,'hidden','',  '',2,0),(1,4,100,'deleted','','',0,1),"
        "(0,0,100,'no id','','',0,1),(0,5,300,'other pane','','',0,1),"
        "(0,6,100,'null caption','d6',null,4,1)");
    const auto links = LoadShortcutLinkRows(m_db, 100);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].cmdid, 2);
    EXPECT_EQ(links[0].text, L"own");
    // An empty caption falls back to the name, and so does a NULL one in the last link.
    EXPECT_EQ(links[1].text, L"first");
    EXPECT_EQ(links[1].desc, L"d1");
    EXPECT_EQ(links[2].text, L"null caption");
    EXPECT_TRUE(LoadShortcutLinkRows(m_db, 200).empty());
}

TEST_F(SearchShortcutRowsTest, AFailedReadEndsTheSyncWithoutDuplicates)
{
    // Without the table the sync cannot tell which entries exist. It gives up quietly and does not
    // create the table, whereas loading passes the exception on to its caller.
    m_db.execDML("drop table search_shortcut_lnk");
    SyncSearchShortcutRows(m_db, QuickSearchDefaults(100), 100);
    EXPECT_FALSE(m_db.tableExists("search_shortcut_lnk"));
    EXPECT_THROW(LoadShortcutLinkRows(m_db, 100), CppSQLite3Exception);
}

} // namespace
