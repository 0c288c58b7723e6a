#pragma once

// The printout of a list: the rows the grid shows (filtered, sorted,
// grouped), under a header of its visible columns on every page, then the
// footer rows (totals) while the grid shows them. The tick column is left
// out; group rows print their caption across the page.
// UI thread only; the grid must outlive the printout.

#include "common/ReportPrintLayout.h"

#include <vector>
#include <wx/print.h>

class CDReportCtrlBase;

class CReportPrintout : public wxPrintout {
public:
    CReportPrintout(const CDReportCtrlBase& grid, const wxString& title);

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

    int GetPageCount() const { return m_layout.pageCount; }
    /// The printed columns' widths, left to right (after OnPreparePrinting).
    const std::vector<int>& ColumnWidths() const { return m_layout.columnWidths; }
    /// The printed text of a line's cell: lines are the grid's rows, then its
    /// shown footer rows. A record row prints its number in the row-number
    /// column, a footer row nothing; markup is reduced to its text.
    static wxString CellText(const CDReportCtrlBase& grid, int line, int columnNumber);
    /// Lines printed below the header: the rows and the shown footer rows.
    static int LineCount(const CDReportCtrlBase& grid);

private:
    wxRect PrintableRect();

    const CDReportCtrlBase& m_grid;
    std::vector<int> m_columns; ///< column numbers printed, left to right
    ReportPrintLayout m_layout;
    int m_lineHeight = 1;
};
