/*
 * Sizes the footer strip and has the rows window paint it.
 */
#include "ui/DReportFooter.h"

#include "ui/DReportCtrlBase.h"
#include "ui/DReportRows.h"

#include <wx/dcbuffer.h>

CDReportFooter::CDReportFooter(CDReportCtrlBase* grid)
    : wxWindow(grid, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), m_grid(grid)
{
    // wxAutoBufferedPaintDC requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CDReportFooter::OnPaint, this);
}

void CDReportFooter::FooterRowsChanged()
{
    // Without a rows window a row counts as 20 pixels, so three footer records give 3 * 20 + 1 =
    // 61.
    const int rowHeight =
        m_grid->GetRowsWindow() ? m_grid->GetRowsWindow()->GetBaseRowHeight() : 20;
    const int count = int(m_grid->GetCore().GetFooterRecords().size());
    SetMinSize(wxSize(-1, rowHeight * count + 1));
    Refresh();
}

void CDReportFooter::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    if (CDReportRows* rows = m_grid->GetRowsWindow())
        rows->DrawFooterRows(dc, GetClientSize());
}
