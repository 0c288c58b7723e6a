#pragma once

// How a list is laid on printed pages: its visible columns scaled to the
// printable width, a header line on top of every page and as many rows as
// fit below it. GUI-free; the printout draws what this decides.

#include <vector>

struct ReportPrintLayout {
    std::vector<int> columnWidths; ///< device units, in the order given
    int rowsPerPage = 1;
    int pageCount = 1; ///< at least 1: an empty list prints its header
};

/// widths: the columns' widths on screen; lineHeight: one printed line.
ReportPrintLayout LayoutReportPrint(const std::vector<int>& widths, int printableWidth,
                                    int printableHeight, int lineHeight, int rowCount);
