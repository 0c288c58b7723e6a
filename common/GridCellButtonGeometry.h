#pragma once

// Geometry of a grid cell that carries a small square "+" button at its left
// edge: where the button sits, how much room the text keeps and whether a
// click presses it. The side is the system's horizontal scroll-bar height.

#include "common/PixelRect.h"

struct GridCellButtonGeometry {
    int side = 0;   ///< the button's side
    int margin = 0; ///< the cell's margin

    /// The square at the cell's top-left corner moved in by the margin, or
    /// centred vertically when the cell is lower than side + 2 margins.
    PixelRect ButtonRect(const PixelRect& cell) const;
    /// The text rectangle with its left edge moved past the button (never
    /// past its right edge).
    PixelRect TextRect(const PixelRect& text) const;
    /// The text extent widened by the button and at least as high.
    void WidenExtent(int& width, int& height) const;
    /// Whether a click at a point relative to the cell presses the button:
    /// never in a grid that cannot be edited or in a read-only cell.
    bool PressesButton(bool gridEditable, bool cellReadOnly, int x, int y,
                       const PixelRect& cell) const;
};
