#include "common/ImportCSVFileManage.h"

#include <cwctype>
#include <string_view>

namespace {

bool EndsWithNoCase(std::wstring_view path, std::wstring_view ending)
{
    // A path shorter than the ending is compared whole, so it never matches.
    if (path.size() < ending.size())
        return false;
    const std::wstring_view tail = path.substr(path.size() - ending.size());
    for (size_t i = 0; i < ending.size(); ++i) {
        if (std::towlower(tail[i]) != std::towlower(ending[i]))
            return false;
    }
    return true;
}

} // namespace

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
    ClearRows();
    if (!ReadWorkbook(path, m_fileType)) {
        m_showMessage(kWorkbookImportErrorMessage);
        return false;
    }
    return true;
}
