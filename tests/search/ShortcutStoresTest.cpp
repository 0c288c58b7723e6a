/*
 * Checks the stores for saved searches against a real trade database: the advanced queries, which
 * belong to a workspace, and the quick search buttons, which are grouped by command type. Between
 * them, the test statements that try out a custom condition are run on the same schema, so a
 * condition naming a column that does not exist would show up. Most tests write through the store
 * and load the rows again, so they check what reached the database and not only the return value.
 */
#include "common/TextConversion.h"
#include "search/AdvanceSearchShortcutStore.h"
#include "search/ConditionSql.h"
#include "search/ConditionTestStatement.h"
#include "search/QuickSearchShortcutStore.h"
#include "tests/db/TradeDBFolderTest.h"

#include <gtest/gtest.h>

namespace daxtest {
namespace {

using AdvanceSearchShortcutStoreTest = TradeDBFolderTest;

TEST_F(AdvanceSearchShortcutStoreTest, NewQueryIsStoredWithItsDefaults)
{
    // The arguments are the workspace, the name and the position in the list. The rest is filled
    // with the defaults of NewAdvanceSearchShortcut, which the loaded record must equal.
    const int id = InsertAdvanceSearchShortcut(m_db, 3, L"今日待发", 1);
    ASSERT_GT(id, 0);
    AdvanceSearchShortcut loaded;
    ASSERT_TRUE(LoadAdvanceSearchShortcut(m_db, id, loaded));
    EXPECT_EQ(loaded, NewAdvanceSearchShortcut(id, L"今日待发"));
    EXPECT_EQ(AdvanceSearchShortcutCaption(loaded), L"当前查询条件项【今日待发】 有效");
    loaded.state = 0;
    EXPECT_EQ(AdvanceSearchShortcutCaption(loaded), L"当前查询条件项【今日待发】 ***配置不完整***");
}

TEST_F(AdvanceSearchShortcutStoreTest, ChineseConditionSurvivesSavingUnderCodePage936)
{
    SetAnsiCodePage("");
    const int id = InsertAdvanceSearchShortcut(m_db, 1, L"q", 1);
    AdvanceSearchShortcut shortcut = NewAdvanceSearchShortcut(id, L"O'Neil 的单");
    // Saving marks the query as complete: the state goes in as 0 and is 1 afterwards, in the
    // caller's record as well as in the row.
    shortcut.state = 0;
    shortcut.desc = L"备注'含'急";
    shortcut.orderbyid = 6;
    shortcut.paramcontent = L"<items><item><condition>sPy6rA==</condition></item></items>";
    shortcut.conditionsql = L"(b.buyer_message like '%急%')";
    ASSERT_TRUE(SaveAdvanceSearchShortcut(m_db, shortcut));
    EXPECT_EQ(shortcut.state, 1);
    AdvanceSearchShortcut loaded;
    ASSERT_TRUE(LoadAdvanceSearchShortcut(m_db, id, loaded));
    EXPECT_EQ(loaded, shortcut);
    // Stored as Base64 of the code page 936 bytes.
    EXPECT_EQ(JoinedRows(m_db, "select conditionsql from advancesearch_shortcut_lnk"),
              std::vector<std::string>{"KGIuYnV5ZXJfbWVzc2FnZSBsaWtlICclvLElJyk="});
}

// An UPDATE that matches no row is no error in SQLite, so the store has to report it itself.
// Otherwise the user would believe a deleted query had been saved. An id of -1, for a query that
// was not inserted yet, fails in the same way.
TEST_F(AdvanceSearchShortcutStoreTest, WritesToMissingRowsAreFailures)
{
    AdvanceSearchShortcut gone = NewAdvanceSearchShortcut(42, L"x");
    EXPECT_FALSE(SaveAdvanceSearchShortcut(m_db, gone));
    AdvanceSearchShortcut unsaved = NewAdvanceSearchShortcut(-1, L"x");
    EXPECT_FALSE(SaveAdvanceSearchShortcut(m_db, unsaved));
    EXPECT_FALSE(RenameAdvanceSearchShortcut(m_db, 42, L"y"));
}

TEST_F(AdvanceSearchShortcutStoreTest, EachWorkspaceListsOnlyItsOwnQueries)
{
    // Inserted against their positions, so the list shows whether it is sorted by position. The
    // third query belongs to workspace 1 and must not appear in the list of workspace 3.
    const int first = InsertAdvanceSearchShortcut(m_db, 3, L"b", 2);
    const int second = InsertAdvanceSearchShortcut(m_db, 3, L"a", 1);
    InsertAdvanceSearchShortcut(m_db, 1, L"other", 1);
    ASSERT_TRUE(RenameAdvanceSearchShortcut(m_db, second, L"a'2"));
    const auto entries = ListAdvanceSearchShortcuts(m_db, 3);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, second);
    EXPECT_EQ(entries[0].name, L"a'2");
    EXPECT_EQ(entries[1].id, first);
    EXPECT_TRUE(DeleteAdvanceSearchShortcut(m_db, first));
    EXPECT_EQ(ListAdvanceSearchShortcuts(m_db, 3).size(), 1u);
}

using ConditionTestStatementTest = TradeDBFolderTest;

// The test statements of both workspaces run on a real trade database with
// every column an expression may name.
TEST_F(ConditionTestStatementTest, BothContextsRunWithAnExpressionOfEveryField)
{
    const CustomConditionItems items{
        {0, 0, 4, 4, -1, L"包含", {L"等待卖家发货"}},
        {0, 0, 4, 24, 1, L"包含", {L"红旗"}},
        {0, 0, 5, 6, 0, L"不包含", {L"赠品"}},
        {0, 0, 1, 10, 1, L">=", {L"2"}},
        {0, 0, 2, 13, 1, L"<", {L"8.88"}},
        {0, 0, 1, 12, 1, L"==", {L"1"}},
        {0, 0, 1, 28, 1, L">=", {L"3"}},
        {0, 0, 3, 31, 1, L"等于", {L"有"}},
        {0, 0, 5, 21, 1, L"包含", {L"西湖区"}},
        {0, 0, 5, 9, 1, L"包含", {L"S1"}},
    };
    // The time is fixed, so the expression is the same on every run.
    const std::wstring expression = BuildConditionSql(items, 1700000000);
    for (int context : {1, 3}) {
        SCOPED_TRACE(context);
        const std::wstring sql = BuildConditionTestStatement(context, expression);
        // The parentheses keep an "or" inside the expression from loosening the conditions that
        // stand before it.
        EXPECT_NE(sql.find(L" and (" + expression + L")"), std::wstring::npos);
        // The statement must also run with an empty expression, where nothing may be left
        // dangling.
        for (const std::wstring& statement : {sql, BuildConditionTestStatement(context, L"")}) {
            CppSQLite3Query query = m_db.ExecQueryWide(statement);
            EXPECT_NO_THROW(EXPECT_GE(query.numFields(), 16));
        }
    }
    // Only 1 and 3 of the contexts tried here have a statement; 2 gives an empty text.
    EXPECT_EQ(BuildConditionTestStatement(2, expression), L"");
}

using QuickSearchShortcutStoreTest = TradeDBFolderTest;

TEST_F(QuickSearchShortcutStoreTest, ShownCaptionAndSwappedPositionsAreStored)
{
    // Rows 1 and 2 share command type 3, while row 3 has type 1 and must stay out of the list
    // although its position is also 1.
    ASSERT_GE(m_db.ExecDML("insert into search_shortcut_lnk(id,dbflag,cmdid,cmdtype,name,desc,"
                           "caption,position,is_show) values(1,0,11,3,'n1','d1','',1,1),"
                           "(2,1,12,3,'n2','d2','',2,1),(3,0,13,1,'n3','d3','',1,1);"),
              0);
    auto rows = LoadQuickSearchShortcuts(m_db, 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, L"n2");
    EXPECT_TRUE(SetQuickSearchShown(m_db, 1, false));
    EXPECT_TRUE(SetQuickSearchCaption(m_db, 1, L"卖家's"));
    // The two rows were loaded before the caption and the visibility changed. The checks below
    // show that the swap writes the positions alone and does not put these older values back.
    EXPECT_TRUE(SwapQuickSearchPositions(m_db, rows[0], rows[1]));
    rows = LoadQuickSearchShortcuts(m_db, 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 2);
    EXPECT_EQ(rows[1].id, 1);
    EXPECT_EQ(rows[1].caption, L"卖家's");
    EXPECT_EQ(rows[1].is_show, 0);
    // After the swap row 1 stands at position 2. Position 0 sorts before row 2 at position 1, so
    // row 1 comes first again.
    EXPECT_TRUE(SetQuickSearchPosition(m_db, 1, 0));
    EXPECT_EQ(LoadQuickSearchShortcuts(m_db, 3).front().id, 1);
    EXPECT_FALSE(SetQuickSearchCaption(m_db, 99, L"gone"));
}

} // namespace
} // namespace daxtest
