/*
 * Checks when a list being filled row by row should be populated: at growing intervals, so early
 * rows appear soon and a long load is not slowed by constant rebuilding. RowAdded counts into a
 * counter owned by the caller and returns true when a populate is due.
 */
#include "common/PopulateBatcher.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<int> PopulatePoints(CPopulateBatcher& batcher, int rows)
{
    std::vector<int> points;
    for (int row = 1; row <= rows; ++row) {
        if (batcher.RowAdded())
            points.push_back(row);
    }
    return points;
}

TEST(PopulateBatcher, PopulatePointsGrowThenStaySteady)
{
    struct Case {
        const char* note;
        int firstBatch;
        int rows;
        std::vector<int> points;
        int finalBatch;
    };
    // A populate comes when the count exceeds the batch size; the count then restarts and the
    // batch may double. From 50: row 51, then 51 + 101 = 152, then 152 + 201 = 353. A batch of 400
    // still doubles, but 512 and 800 stay. Rows after the last point need the caller's final
    // populate.
    const Case cases[] = {
        {"list view, 30 rows: only the final populate", 50, 30, {}, 50},
        {"list view, 60 rows", 50, 60, {51}, 100},
        {"list view, steady 800 after 754", 50, 2400, {51, 152, 353, 754, 1555, 2356}, 800},
        {"report dialog, 600 records", 1, 600, {2, 5, 10, 19, 36, 69, 134, 263, 520}, 512},
        {"report dialog, steady 512 after 520",
         1,
         1100,
         {2, 5, 10, 19, 36, 69, 134, 263, 520, 1033},
         512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        int counter = 0;
        CPopulateBatcher batcher(counter, c.firstBatch);
        EXPECT_EQ(PopulatePoints(batcher, c.rows), c.points);
        EXPECT_EQ(batcher.BatchSize(), c.finalBatch);
    }
}

TEST(PopulateBatcher, GridsOfOneKindShareTheCount)
{
    // A second view fed while the first has counted 40 rows populates early.
    int counter = 0;
    CPopulateBatcher first(counter, 50);
    CPopulateBatcher second(counter, 50);
    for (int row = 0; row < 40; ++row)
        EXPECT_FALSE(first.RowAdded());
    int row = 1;
    // The shared count stands at 40, so the 11th row here makes it 51, over the batch of 50. The
    // batch size belongs to each batcher, so the first one keeps its 50.
    while (!second.RowAdded())
        ++row;
    EXPECT_EQ(row, 11);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(first.BatchSize(), 50);
}

} // namespace
