#pragma once

// CDReportFooter: the strip under a grid's rows that shows its footer rows
// (totals), drawn over the rows' columns and following their horizontal
// scroll. Hidden until the grid's footer is switched on. UI thread only.

#include <wx/window.h>

class CDReportCtrlBase;

class CDReportFooter : public wxWindow {
public:
    explicit CDReportFooter(CDReportCtrlBase* grid);
    /// Sizes the strip to the number of footer rows.
    void FooterRowsChanged();

private:
    void OnPaint(wxPaintEvent& event);

    CDReportCtrlBase* m_grid;
};
