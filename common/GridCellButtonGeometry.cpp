/*
 * Places a square button in a grid cell; drawing position and click test share ButtonRect, so they
 * cannot drift apart.
 */
#include "common/GridCellButtonGeometry.h"

#include <algorithm>

PixelRect GridCellButtonGeometry::ButtonRect(const PixelRect& cell) const
{
    int left = cell.left + margin;
    int top = cell.top + margin;
    // With side 16 and margin 3, a cell 18 high is below 22, so the button starts 1 pixel down.
    if (cell.Height() < side + 2 * margin)
        top = cell.top + (cell.Height() - side) / 2;
    return {left, top, left + side, top + side};
}

PixelRect GridCellButtonGeometry::TextRect(const PixelRect& text) const
{
    PixelRect rect = text;
    rect.left = std::min(text.left + side + 2 * margin, text.right);
    return rect;
}

void GridCellButtonGeometry::WidenExtent(int& width, int& height) const
{
    width += side + 2 * margin;
    height = std::max(height, side + 2 * margin);
}

bool GridCellButtonGeometry::PressesButton(bool gridEditable, bool cellReadOnly, int x, int y,
                                           const PixelRect& cell) const
{
    if (!gridEditable || cellReadOnly)
        return false;
    // The click is relative to the cell, so the cell is moved to the origin first.
    PixelRect button = ButtonRect({0, 0, cell.Width(), cell.Height()});
    return button.Contains(x, y);
}
