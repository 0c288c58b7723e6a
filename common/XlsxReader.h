#pragma once

// Reads an Office Open XML workbook (.xlsx) without a spreadsheet program:
// the zip archive through minizip, its parts through the expat parser in
// pieces, so a large sheet is never held whole. Cells show as the
// spreadsheet displays them: shared and inline strings, numbers under their
// number formats, dates, booleans and error values. Any thread; no state.

#include "common/CsvSplitter.h"
#include "common/WorkbookReadResult.h"

#include <cstddef>
#include <cstdint>
#include <string>

/// What one import reads at most: a small archive may unpack to gigabytes.
struct XlsxLimits {
    uint64_t partBytes = uint64_t{256} << 20; ///< unpacked bytes of any one part
    size_t cellChars = 32767;                 ///< characters of a cell, as the spreadsheet holds
};

/// Appends the rows of every worksheet, in the workbook's sheet order, to
/// rows (see CWorkbookSheetRows for the shape of the rows). A part beyond
/// the limits, a part that is not well-formed, a cell reference that names
/// no cell and a shared-string index that names no text fail the whole read.
WorkbookReadResult ReadXlsxWorkbook(const std::wstring& path, CsvRowList& rows,
                                    const XlsxLimits& limits = {});
