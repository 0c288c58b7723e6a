#pragma once

// The workbook rows of an imported .xls or .xlsx file. There is no
// spreadsheet program behind it: the file is read directly, its kind told by
// its first bytes (a zip archive or a compound document), the extension's
// type deciding only when the content says neither. Belongs to the thread of
// the dialog that owns it.

#include "common/CsvSplitter.h"

#include <string>

/// Import types by file extension.
inline constexpr int kImportTypeXls = 2;
inline constexpr int kImportTypeXlsx = 3;
inline constexpr int kImportTypeText = 9;

class CXXExcelManage {
public:
    virtual ~CXXExcelManage() = default;

    /// Reads every worksheet of the workbook into the workbook rows, one sheet
    /// after the other. 1 when the workbook was opened and had at least one
    /// worksheet, else 0 (rows read before a failure stay).
    int ReadWorkbook(const std::wstring& path, int type);
    void ClearRows() { m_workbookRows.clear(); }
    /// Why the last ReadWorkbook failed, naming the file; empty after a success.
    const std::wstring& ReadProblem() const { return m_readProblem; }

    const CsvRowList& WorkbookRows() const { return m_workbookRows; }

protected:
    CsvRowList m_workbookRows;

private:
    std::wstring m_readProblem;
};
