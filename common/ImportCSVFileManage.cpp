/*
 * Picks a reader by file extension, clears that reader's old rows, loads the file and reports a
 * failure through the dialog's message function. The text and workbook readers are base classes
 * with separate row lists, and m_fileType decides which list Rows returns afterwards.
 */
#include "common/ImportCSVFileManage.h"

#include "common/StringHelpers.h"

#include <string_view>

CImportCSVFileManage::CImportCSVFileManage(const ImportMessageFn& showMessage)
    : CSVFile(showMessage), CWideCharFile(showMessage), m_showMessage(showMessage)
{
}

bool CImportCSVFileManage::ImportFile(const std::wstring& path)
{
    if (EndsWithNoCase(path, L".csv") || EndsWithNoCase(path, L".txt"))
        m_fileType = kImportTypeText;
    else if (EndsWithNoCase(path, L".xls"))
        m_fileType = kImportTypeXls;
    else if (EndsWithNoCase(path, L".xlsx"))
        m_fileType = kImportTypeXlsx;

    if (m_fileType == kImportTypeText) {
        ClearTextRows();
        if (!LoadCsvFile(path)) {
            m_showMessage(kCsvImportErrorMessage);
            return false;
        }
        return true;
    }
    // Only the list about to be filled is cleared; the text rows of an earlier import stay.
    ClearRows();
    if (!ReadWorkbook(path, m_fileType)) {
        // The reader's reason names the file and what in it was refused.
        const std::wstring& problem = ReadProblem();
        m_showMessage(problem.empty() ? std::wstring(kWorkbookImportErrorMessage)
                                      : kWorkbookImportErrorMessage + (L"\n" + problem));
        return false;
    }
    return true;
}
