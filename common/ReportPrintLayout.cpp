/*
 * Turns screen column widths and a row count into page measures, in integer arithmetic.
 * LayoutReportPrint scales the columns to the page and counts pages, while FitColumnsToCaptions
 * edits a width list in place, giving up columns at the right end to keep captions readable.
 */
#include "common/ReportPrintLayout.h"

#include <algorithm>
#include <numeric>

ReportPrintLayout LayoutReportPrint(const std::vector<int>& widths, int printableWidth,
                                    int printableHeight, int lineHeight, int rowCount)
{
    ReportPrintLayout layout;
    const long long total =
        std::accumulate(widths.begin(), widths.end(), 0LL,
                        [](long long sum, int w) { return sum + std::max(w, 0); });
    const int width = std::max(printableWidth, 0);
    // Each column ends where its share of the page ends, so rounding never
    // makes the row wider than the page.
    long long before = 0;
    int left = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        before += total > 0 ? std::max(widths[i], 0) : 1;
        const long long sum = total > 0 ? total : (long long)widths.size();
        // Widths 100, 100, 100 on a page of 100 end at 33, 66 and 100, giving 33, 33 and 34. With
        // no positive width, each column counts as 1 and the shares are equal.
        const int right = int(before * width / sum);
        layout.columnWidths.push_back(right - left);
        left = right;
    }
    const int lines = lineHeight > 0 ? printableHeight / lineHeight : 0;
    layout.rowsPerPage = std::max(1, lines - 1);
    const int rows = std::max(rowCount, 0);
    // Rounds up: 45 rows at 20 a page give (45 + 19) / 20 = 3.
    layout.pageCount = std::max(1, (rows + layout.rowsPerPage - 1) / layout.rowsPerPage);
    return layout;
}

size_t FitColumnsToCaptions(std::vector<int>& columnWidths, const std::vector<int>& minimums,
                            int printableWidth)
{
    long long right = 0;
    size_t kept = 0;
    for (size_t i = 0; i < columnWidths.size(); ++i) {
        if (i < minimums.size())
            columnWidths[i] = std::max(columnWidths[i], minimums[i]);
        right += columnWidths[i];
        // Widths 60, 50, 50 on 120 end at 60, 110 and 160, so two stay.
        if (kept > 0 && right > printableWidth)
            break;
        ++kept;
    }
    columnWidths.resize(kept);
    return kept;
}
