/*
 * Pins the exact SQL text that the filter builders make from package and batch ids.
 */
#include "shipping/PackageFilter.h"

#include <gtest/gtest.h>
#include <vector>

TEST(PackageFilter, ConditionsAreBuiltFromIdsOnly)
{
    const std::vector<int> ids = {3, 17, 250};
    EXPECT_EQ(PackageIdsFilter(ids), L"id in (3,17,250)");
    EXPECT_EQ(BatchIdsFilter(std::vector<int>{4}), L"batch_id in (4)");
    EXPECT_EQ(SinglePackageFilter(7), L" (id=7)");
    // No selection must not become "every package".
    EXPECT_EQ(PackageIdsFilter({}), L"id in ()");
    // SQLite accepts an empty list, and the condition then matches no row.
    EXPECT_EQ(BatchIdsFilter({}), L"batch_id in ()");
}
