/*
 * Computes toast rectangles in pixels from a measured content height, places the finished size in
 * the work area and cuts it to the visible share while sliding.
 */
#include "common/ToastLayout.h"

#include <algorithm>
#include <cmath>

UpgradeToastLayout MakeUpgradeToastLayout(int textHeight)
{
    int h = std::max(0, textHeight);
    UpgradeToastLayout layout;
    layout.width = kUpgradeToastWidth;
    // Text and link move with h: a text height of 40 gives a height of 146, text from 45 to 85 and
    // the link from 112 to 132.
    layout.height = h + 106;
    layout.title = {5, 0, 190, 25};
    layout.close = {190, 0, 245, 25};
    layout.text = {15, 45, 15 + kUpgradeToastTextWidth, 45 + h};
    layout.link = {168, h + 72, 240, h + 92};
    return layout;
}

MarkupToastLayout MakeMarkupToastLayout(int contentHeight)
{
    MarkupToastLayout layout;
    layout.item = kMarkupToastItem;
    layout.item.bottom = layout.item.top + std::max(0, contentHeight);
    layout.width = layout.item.Width() + 30;
    layout.height = layout.item.Height() + 20;
    return layout;
}

PixelRect PlaceAtBottomRight(const PixelRect& workArea, int width, int height)
{
    return {workArea.right - width, workArea.bottom - height, workArea.right, workArea.bottom};
}

PixelRect SlideRect(const PixelRect& finalRect, double visible)
{
    double share = std::clamp(visible, 0.0, 1.0);
    // Rounds to whole pixels: a height of 146 at share 0.25 gives 36.5, so 37 rows.
    int shown = static_cast<int>(std::lround(finalRect.Height() * share));
    return {finalRect.left, finalRect.bottom - shown, finalRect.right, finalRect.bottom};
}
