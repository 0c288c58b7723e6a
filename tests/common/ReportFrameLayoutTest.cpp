/*
 * Checks how a report frame splits its width between the side panel and the list when it is
 * resized, using plain numbers and no window.
 */
#include "common/ReportFrameLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportFrameLayout, PanelKeepsItsWidthOrFallsBackTo180)
{
    struct Case {
        const char* note;
        int lastWidth, newWidth, panelWidth, listWidth;
        ReportFrameColumns expected;
    };
    // When growing, the panel is the old frame width less the list: 1000 - 750 = 250, not the 180
    // passed in. When shrinking to 240, a panel of 250 no longer fits and becomes 180; the list
    // would get 60 but is held at 200, so the two may exceed the frame.
    const Case cases[] = {
        {"first size: panel width unknown", 0, 1000, 0, 0, {180, 820}},
        {"growing keeps the dragged panel width", 1000, 1200, 180, 750, {250, 950}},
        {"shrinking keeps a panel narrower than the frame", 1000, 800, 250, 750, {250, 550}},
        {"shrinking below the panel width resets it", 1000, 240, 250, 750, {180, 200}},
        {"growing out of that squeeze gives the panel its width back",
         240,
         1000,
         180,
         200,
         {180, 820}},
        {"shrinking with an unknown panel width", 1000, 900, 0, 0, {180, 720}},
        {"equal width changes nothing", 1000, 1000, 300, 400, {300, 700}},
        {"list keeps 200 pixels when the frame allows", 600, 300, 250, 350, {250, 200}},
        {"a frame narrower than 200 gives the list all", 600, 150, 250, 350, {180, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        ReportFrameColumns got =
            ResizeReportFrameColumns(c.lastWidth, c.newWidth, c.panelWidth, c.listWidth);
        EXPECT_EQ(got.panelWidth, c.expected.panelWidth);
        EXPECT_EQ(got.listWidth, c.expected.listWidth);
    }
}

} // namespace
