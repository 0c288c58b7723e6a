#pragma once

// How a list is laid on printed pages: its visible columns scaled to the
// printable width, a header line on top of every page and as many rows as
// fit below it. GUI-free; the printout draws what this decides.

#include <cstddef>
#include <vector>

struct ReportPrintLayout {
    std::vector<int> columnWidths; ///< device units, in the order given
    int rowsPerPage = 1;
    int pageCount = 1; ///< at least 1: an empty list prints its header
};

/// widths: the columns' widths on screen; lineHeight: one printed line.
ReportPrintLayout LayoutReportPrint(const std::vector<int>& widths, int printableWidth,
                                    int printableHeight, int lineHeight, int rowCount);

/// Widens every column to at least its minimum (what its caption needs), then
/// keeps the columns that end within the printable width, the first always:
/// a caption is never drawn over its neighbours. The number of columns kept.
size_t FitColumnsToCaptions(std::vector<int>& columnWidths, const std::vector<int>& minimums,
                            int printableWidth);
