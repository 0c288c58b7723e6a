/*
 * Checks the built-in quick search tables, chosen by command type: their sizes, that no command id
 * repeats within a table, and two sample rows. A type without a table, such as 400, gives an empty
 * one.
 */
#include "common/QuickSearchDefaults.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(QuickSearchDefaultsTest, FourTablesWithUniqueCommandIds)
{
    struct Case {
        int cmdType;
        size_t count;
    } cases[] = {{100, 15}, {200, 10}, {300, 22}, {500, 6}, {400, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdType);
        const auto table = QuickSearchDefaults(c.cmdType);
        EXPECT_EQ(table.size(), c.count);
        std::set<int> ids;
        for (const QuickSearchDefault& row : table)
            ids.insert(row.cmdid);
        EXPECT_EQ(ids.size(), c.count);
    }
    EXPECT_EQ(QuickSearchDefaults(500).front().cmdid, 23);
    EXPECT_EQ(QuickSearchDefaults(300)[5].position, 10);
}

} // namespace
