#pragma once

// Reads a BIFF workbook (.xls) without a spreadsheet program, through
// libfreexl. Numbers show as General; cells the workbook formats as dates
// or times show as the built-in date formats do. Any thread; no state.

#include "common/CsvSplitter.h"
#include "common/WorkbookReadResult.h"

#include <string>

/// Appends the rows of every worksheet, in order, to rows (see
/// CWorkbookSheetRows for the shape of the rows). A password-protected
/// workbook is not opened. The library reads in a child process of its own:
/// a damaged file it crashes or hangs on is Damaged, and this process goes on.
WorkbookReadResult ReadXlsWorkbook(const std::wstring& path, CsvRowList& rows);

/// The same read in this process, where a file the library crashes on ends
/// the process (for the fuzzer, which watches for exactly that).
WorkbookReadResult ReadXlsWorkbookHere(const std::wstring& path, CsvRowList& rows);
