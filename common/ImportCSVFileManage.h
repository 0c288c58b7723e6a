#pragma once

// The importer behind every file import dialog: a CSV or TXT file becomes
// text rows, a workbook becomes workbook rows, chosen by the file's
// extension. Failures are shown through the dialog's message function.
// One importer serves one dialog, on that dialog's thread.

#include "common/CSVFile.h"
#include "common/ImportMessages.h"
#include "common/WideCharFile.h"
#include "common/XXExcelManage.h"

#include <string>

class CImportCSVFileManage : public CSVFile, public CWideCharFile, public CXXExcelManage {
public:
    /// showMessage receives the information messages of failed imports.
    explicit CImportCSVFileManage(const ImportMessageFn& showMessage);
    ~CImportCSVFileManage() override = default;

    /// Imports one file, replacing the rows of the list it fills: the text
    /// rows for type 9, the workbook rows for types 2 and 3. True when rows
    /// were read (the list may be empty, as for a text file of no bytes);
    /// false after a message.
    bool ImportFile(const std::wstring& path);

    /// The type of the last import (9 text, 2 .xls, 3 .xlsx); a path with
    /// any other extension keeps the previous type.
    int FileType() const { return m_fileType; }
    /// The rows of the last import: the text rows or the workbook rows.
    const CsvRowList& Rows() const
    {
        return m_fileType == kImportTypeText ? TextRows() : WorkbookRows();
    }

private:
    int m_fileType = kImportTypeText;
    ImportMessageFn m_showMessage;
};
