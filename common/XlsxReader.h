#pragma once

// Reads an Office Open XML workbook (.xlsx) without a spreadsheet program:
// the zip archive through minizip, its parts through the expat parser in
// pieces, so a large sheet is never held whole. Cells show as the
// spreadsheet displays them: shared and inline strings, numbers under their
// number formats, dates, booleans and error values. Any thread; no state.

#include "common/CsvSplitter.h"
#include "common/WorkbookReadResult.h"

#include <string>

/// Appends the rows of every worksheet, in the workbook's sheet order, to
/// rows (see CWorkbookSheetRows for the shape of the rows).
WorkbookReadResult ReadXlsxWorkbook(const std::wstring& path, CsvRowList& rows);
