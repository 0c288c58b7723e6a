/*
 * Checks the layout arithmetic of a square button, side 17 and margin 3, drawn at the left of a
 * grid cell. The same two numbers decide where the button is drawn, how much room the text loses
 * and which clicks count as presses.
 */
#include "common/GridCellButtonGeometry.h"

#include <gtest/gtest.h>

namespace {

const GridCellButtonGeometry kGeometry{17, 3};

TEST(GridCellButtonGeometryTest, ButtonSitsInsideTheMarginOrCentredInLowCells)
{
    // Centring starts below a height of 23, which is 17 plus two margins. A cell from 10 to 30
    // gives 10 + (20 - 17) / 2 = 11. A height of 11 gives -3, so the button may stick out above
    // its cell.
    struct Case {
        const char* note;
        PixelRect cell;
        PixelRect expected;
    } cases[] = {
        {"tall cell: top-left inside the margin", {100, 50, 200, 90}, {103, 53, 120, 70}},
        {"exactly side plus margins", {0, 0, 80, 23}, {3, 3, 20, 20}},
        {"lower cell: centred vertically", {0, 10, 80, 30}, {3, 11, 20, 28}},
        {"cell lower than the side", {0, 0, 80, 11}, {3, -3, 20, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(kGeometry.ButtonRect(c.cell), c.expected);
    }
}

TEST(GridCellButtonGeometryTest, TextMakesRoomForTheButton)
{
    // Text starts after margin, button and margin: 10 + 3 + 17 + 3 = 33.
    EXPECT_EQ(kGeometry.TextRect({10, 0, 100, 20}), (PixelRect{33, 0, 100, 20}));
    EXPECT_EQ(kGeometry.TextRect({10, 0, 20, 20}),
              (PixelRect{20, 0, 20, 20})); // never past the right
    int width = 40, height = 10;
    kGeometry.WidenExtent(width, height);
    EXPECT_EQ(width, 63);
    EXPECT_EQ(height, 23);
    width = 40, height = 30;
    kGeometry.WidenExtent(width, height);
    EXPECT_EQ(height, 30);
}

TEST(GridCellButtonGeometryTest, OnlyEditableCellsArePressed)
{
    PixelRect cell{200, 100, 300, 140}; // the point is relative to the cell
    struct Case {
        const char* note;
        bool editable, readOnly;
        int x, y;
        bool pressed;
    } cases[] = {
        {"on the button", true, false, 5, 5, true},
        {"beside the button", true, false, 40, 5, false},
        {"read-only cell", true, true, 5, 5, false},
        {"grid not editable", false, false, 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(kGeometry.PressesButton(c.editable, c.readOnly, c.x, c.y, cell), c.pressed);
    }
}

} // namespace
