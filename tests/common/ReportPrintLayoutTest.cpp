/*
 * Runs tables of cases through LayoutReportPrint and FitColumnsToCaptions, which share a page's
 * width among columns and its height among rows. Expected values are exact integers, so a change
 * in rounding shows at once. The two directions are tested apart, with the other dimension held
 * constant.
 */
#include "common/ReportPrintLayout.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

// In the first case the widths sum to 200 on a page of 400, so each doubles. Three equal widths on
// 100 give 33, 33 and 34, because three times 33 would leave one unit unused.
TEST(ReportPrintLayout, ColumnsShareThePageWidthInProportion)
{
    struct Case {
        const char* note;
        std::vector<int> widths;
        int pageWidth;
        std::vector<int> expected;
    } cases[] = {
        {"doubled", {32, 100, 68}, 400, {64, 200, 136}},
        {"rounding keeps the total", {1, 1, 1}, 100, {33, 33, 34}},
        {"all zero: equal shares", {0, 0}, 50, {25, 25}},
        {"negative widths count as zero", {-5, 10}, 30, {0, 30}},
        {"no page width", {10, 20}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        ReportPrintLayout layout = LayoutReportPrint(c.widths, c.pageWidth, 1000, 10, 0);
        EXPECT_EQ(layout.columnWidths, c.expected);
    }
}

TEST(ReportPrintLayout, ColumnsKeepRoomForTheirCaptionsAndThoseBeyondThePageGo)
{
    struct Case {
        const char* note;
        std::vector<int> widths, minimums;
        int pageWidth;
        std::vector<int> kept;
    } cases[] = {
        {"room enough", {50, 50, 50}, {20, 20, 20}, 150, {50, 50, 50}},
        {"squeezed columns widened", {10, 10, 10}, {40, 30, 20}, 150, {40, 30, 20}},
        {"the one past the page goes", {10, 10, 10}, {60, 60, 60}, 150, {60, 60}},
        {"the first stays however wide", {10, 10}, {200, 20}, 150, {200}},
        {"no minimums", {10, 20}, {}, 150, {10, 20}},
    };
    // With captions of 60 on a page of 150, two columns take 120 and a third would reach 180, so
    // it is dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // The function rewrites the vector in place, so it gets a copy of the constant case.
        std::vector<int> widths = c.widths;
        EXPECT_EQ(FitColumnsToCaptions(widths, c.minimums, c.pageWidth), c.kept.size());
        EXPECT_EQ(widths, c.kept);
    }
}

TEST(ReportPrintLayout, RowsFillPagesBelowTheirHeader)
{
    struct Case {
        int height, lineHeight, rows;
        int rowsPerPage, pages;
    } cases[] = {
        {1000, 10, 0, 99, 1},   // an empty list still prints its header
        {1000, 10, 99, 99, 1},  // exactly one page
        {1000, 10, 100, 99, 2}, // one row over
        {1000, 10, 50000, 99, 506},
        {5, 10, 3, 1, 3},  // a page smaller than a line still takes one row
        {100, 0, 3, 1, 3}, // no line height
    };
    // 1000 / 10 is 100 lines, one of them for the header, leaving 99 rows; 50000 / 99 is just over
    // 505, hence 506 pages.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        ReportPrintLayout layout = LayoutReportPrint({10}, 100, c.height, c.lineHeight, c.rows);
        EXPECT_EQ(layout.rowsPerPage, c.rowsPerPage);
        EXPECT_EQ(layout.pageCount, c.pages);
    }
}

} // namespace
