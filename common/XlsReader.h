#pragma once

// Reads a BIFF workbook (.xls) without a spreadsheet program, through
// libfreexl. Numbers show as General; cells the workbook formats as dates
// or times show as the built-in date formats do. Any thread; no state.

#include "common/CsvSplitter.h"
#include "common/WorkbookReadResult.h"

#include <string>

/// Appends the rows of every worksheet, in order, to rows (see
/// CWorkbookSheetRows for the shape of the rows). A password-protected
/// workbook is not opened.
WorkbookReadResult ReadXlsWorkbook(const std::wstring& path, CsvRowList& rows);
