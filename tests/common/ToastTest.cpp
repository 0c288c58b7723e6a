/*
 * Checks the geometry of two toasts and the timing of their slide in and out. The layout functions
 * work from a content height alone, and the animation takes the time as an argument, so no window
 * or real timer is involved. An animation is started once, then driven by Update with increasing
 * times, and its phase and visible share are read after each step.
 */
#include "common/ToastAnimation.h"
#include "common/ToastLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(ToastLayoutTest, UpgradeToastGrowsWithItsTextAndMovesTheLinkDown)
{
    // The text starts at 45 and takes h; link and lower edge move down with it. For h = 16 the
    // link spans 88 to 108 in a height of 122, leaving 14 below it.
    for (int h : {0, 16, 160}) {
        SCOPED_TRACE(h);
        UpgradeToastLayout layout = MakeUpgradeToastLayout(h);
        EXPECT_EQ(layout.width, 250);
        EXPECT_EQ(layout.height, h + 106);
        EXPECT_EQ(layout.title, (PixelRect{5, 0, 190, 25}));
        EXPECT_EQ(layout.close, (PixelRect{190, 0, 245, 25}));
        EXPECT_EQ(layout.text, (PixelRect{15, 45, 235, 45 + h}));
        EXPECT_EQ(layout.link, (PixelRect{168, h + 72, 240, h + 92}));
        EXPECT_LE(layout.link.bottom, layout.height);
    }
}

TEST(ToastLayoutTest, MarkupToastFitsItsItemHeight)
{
    MarkupToastLayout layout = MakeMarkupToastLayout(54);
    EXPECT_EQ(layout.item, (PixelRect{8, 12, 500, 66}));
    EXPECT_EQ(layout.width, 492 + 30);
    EXPECT_EQ(layout.height, 54 + 20);
}

TEST(ToastLayoutTest, PlacementAndSlide)
{
    EXPECT_EQ(PlaceAtBottomRight({0, 0, 1600, 960}, 250, 130), (PixelRect{1350, 830, 1600, 960}));
    PixelRect finalRect{100, 200, 350, 300};
    // The bottom edge stays put and the top moves: half of the height 100 puts it at 300 - 50 =
    // 250. Shares above 1 count as 1.
    EXPECT_EQ(SlideRect(finalRect, 0), (PixelRect{100, 300, 350, 300}));
    EXPECT_EQ(SlideRect(finalRect, 0.5), (PixelRect{100, 250, 350, 300}));
    EXPECT_EQ(SlideRect(finalRect, 1), finalRect);
    EXPECT_EQ(SlideRect(finalRect, 7), finalRect);
}

using Phase = ToastAnimation::Phase;

TEST(ToastAnimationTest, SlidesInStaysAndSlidesOut)
{
    ToastAnimation toast(kUpgradeToastTiming); // 250 + 2500 + 250
    toast.Start(1000);
    struct Step {
        std::int64_t at;
        Phase phase;
        double visible;
    } steps[] = {
        {1000, Phase::Expanding, 0}, {1125, Phase::Expanding, 0.5}, {1250, Phase::Showing, 1},
        {3749, Phase::Showing, 1},   {3750, Phase::Collapsing, 1},  {3875, Phase::Collapsing, 0.5},
        {4000, Phase::Closed, 0},    {9000, Phase::Closed, 0},
    };
    // A boundary belongs to the later phase. Collapsing starts at 1000 + 250 + 2500 = 3750, still
    // fully visible, and 3875 is halfway through the last 250.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        toast.Update(s.at);
        EXPECT_EQ(toast.GetPhase(), s.phase);
        EXPECT_DOUBLE_EQ(toast.Visible(), s.visible);
    }
}

TEST(ToastAnimationTest, ALateTimerStillClosesOnTime)
{
    ToastAnimation toast(kMarkupToastTiming);
    toast.Start(0);
    toast.Update(2999); // one step across slide-in and stay
    EXPECT_EQ(toast.GetPhase(), Phase::Collapsing);
    // Slide-out counts from its planned start at 2500, not from the late update, so 499 of its 500
    // are already over.
    EXPECT_NEAR(toast.Visible(), 1 - 499.0 / 500, 1e-9);
    toast.Update(100000);
    EXPECT_EQ(toast.GetPhase(), Phase::Closed);
}

TEST(ToastAnimationTest, HoverKeepsTheToastAndBringsItBack)
{
    ToastAnimation toast(kUpgradeToastTiming);
    toast.Start(0);
    toast.SetHovered(true, 500);
    // Without the pointer on it the toast would have closed at 3000.
    toast.Update(10000);
    EXPECT_EQ(toast.GetPhase(), Phase::Showing);
    toast.SetHovered(false, 10000); // the stay starts again
    // The new stay runs from 10000 to 12500, so this is its last moment.
    toast.Update(12499);
    EXPECT_EQ(toast.GetPhase(), Phase::Showing);
    toast.Update(12625);
    EXPECT_EQ(toast.GetPhase(), Phase::Collapsing);
    EXPECT_DOUBLE_EQ(toast.Visible(), 0.5);
    toast.SetHovered(true, 12625); // comes back from half shown
    // Half was still visible, so the way back takes 125 instead of the full 250.
    toast.Update(12750);
    EXPECT_EQ(toast.GetPhase(), Phase::Showing);
    EXPECT_DOUBLE_EQ(toast.Visible(), 1);
    toast.Close();
    EXPECT_EQ(toast.GetPhase(), Phase::Closed);
}

} // namespace
