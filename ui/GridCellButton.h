#pragma once

// A grid cell renderer with a small "+" push button at the cell's left edge;
// the text keeps to the right of it. The grid's owner forwards left clicks
// on the cell to OnClick, which presses the button for one drawing when the
// click hits it; subclasses use GetButtonRect to act on such clicks. Give
// each cell its own renderer: it remembers the cell's last rectangle.

#include "common/GridCellButtonGeometry.h"

#include <wx/grid.h>

class CGridCellButton : public wxGridCellStringRenderer {
public:
    CGridCellButton();

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    wxGridCellRenderer* Clone() const override { return new CGridCellButton; }

    /// The button's square within a cell rectangle.
    wxRect GetButtonRect(const wxRect& cell) const;
    /// The text's rectangle within a cell rectangle.
    wxRect GetTextRect(const wxRect& cell) const;
    /// The text's extent widened by the button.
    wxSize GetTextExtent(const wxSize& text) const;
    /// A click at a point relative to the cell; returns whether it pressed
    /// the button.
    bool OnClick(wxGrid& grid, int row, int col, const wxPoint& point);

    bool IsPressed() const { return m_pressed; }
    const wxRect& GetLastRect() const { return m_lastRect; }

private:
    GridCellButtonGeometry m_geometry;
    wxRect m_lastRect;
    bool m_pressed = false;
};
