/*
 * Checks which saved queries LoadCustomQueryRows lists for one cmdtype and in what order, using
 * rows inserted straight into the table.
 */
#include "db/CustomQueryRows.h"

#include "tests/db/TradeDBFolderTest.h"

#include <gtest/gtest.h>

namespace {

class CustomQueryRowsTest : public daxtest::TradeDBFolderTest {
protected:
    void Insert(int id, int cmdtype, const std::string& name, int position, int isShow, int state)
    {
        // The name goes into the SQL unescaped, so it must not contain an apostrophe. The
        // description is "d" plus the name, which shows a mix-up of the two columns.
        m_db.execDML(("insert into advancesearch_shortcut_lnk(id,cmdtype,name,desc,position,"
                      "is_show,state) values(" +
                      std::to_string(id) + "," + std::to_string(cmdtype) + ",'" + name + "','d" +
                      name + "'," + std::to_string(position) + "," + std::to_string(isShow) + "," +
                      std::to_string(state) + ")")
                         .c_str());
    }
};

TEST_F(CustomQueryRowsTest, ListsTheShownUsableQueriesOfTheTypeByPosition)
{
    // Ids and positions disagree on purpose, so sorting by id fails. The three rows to be left out
    // have the lowest positions and would come first if they slipped through.
    Insert(1, 3, "third", 30, 1, 1);
    Insert(2, 3, "first", 10, 1, 1);
    Insert(3, 3, "hidden", 5, 0, 1);
    Insert(4, 3, "unusable", 6, 1, 0);
    Insert(5, 1, "other type", 1, 1, 1);
    Insert(6, 3, "second", 20, 1, 1);
    const std::vector<CustomQueryRow> rows = LoadCustomQueryRows(m_db, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, 2);
    EXPECT_EQ(rows[0].name, L"first");
    EXPECT_EQ(rows[0].desc, L"dfirst");
    EXPECT_EQ(rows[1].name, L"second");
    EXPECT_EQ(rows[2].name, L"third");
    EXPECT_TRUE(LoadCustomQueryRows(m_db, 7).empty());
}

} // namespace
