#pragma once

// Reading an import file for the column-mapping dialogs and their jobs: the
// rows the importer gives for the file's kind, the titles of its first row,
// and the cells of a row by column index. The importer's own messages go to
// the caller's message function, on the calling thread.

#include "common/CsvSplitter.h"
#include "common/ImportMessages.h"

#include <string>
#include <vector>

/// The rows of a CSV/TXT file or of every sheet of a workbook; false (after
/// the importer's message) when the file cannot be read.
bool ImportFileRows(const std::wstring& path, const ImportMessageFn& showMessage, CsvRowList& rows);

enum class ImportTitleResult { Ok, Unreadable, NoRows, NoTitles };

struct ImportColumnTitle {
    std::wstring title;
    int column; ///< the cell's index in the row, from 0
};

/// The non-empty cells of a row, in order.
std::vector<ImportColumnTitle> ImportRowTitles(const CsvRow& row);

/// The non-empty cells of the file's first row, in order. A first row
/// without any non-empty cell is NoTitles: there is nothing to map. With
/// dataRows set, a file of its title row alone is NoRows too: a job on it
/// would do nothing.
ImportTitleResult ReadImportTitles(const std::wstring& path, const ImportMessageFn& showMessage,
                                   std::vector<ImportColumnTitle>& titles, bool dataRows = false);

/// The error box text of a failed result; null for Ok.
const wchar_t* ImportTitleErrorText(ImportTitleResult result);

/// The position in titles of the first title equal to text, or -1.
int FindImportTitle(const std::vector<ImportColumnTitle>& titles, const std::wstring& text);

/// The row's cell at column; empty for a negative column or a shorter row.
const std::wstring& CellAt(const CsvRow& row, int column);
