/*
 * Picks the reader for a workbook by its leading bytes, appends the rows it finds to the object's
 * list and turns a failure into a logged message that names the file. Rows of earlier calls stay
 * until ClearRows runs, so a caller that wants one file's rows alone must clear first.
 */
#include "common/XXExcelManage.h"

#include "common/FilePath.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "common/XlsReader.h"
#include "common/XlsxReader.h"

#include <cstdio>
#include <cstring>

namespace {

// The kind of workbook by its signature; type when it has neither.
int WorkbookKind(const std::wstring& path, int type)
{
    unsigned char head[8] = {};
    if (std::FILE* file = std::fopen(Utf8Path(path).c_str(), "rb")) {
        const size_t got = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
        // The count read is tested before the bytes, so a file shorter than a signature matches
        // neither and keeps the type passed in, as does one that cannot be opened.
        if (got >= 4 && std::memcmp(head, "PK\x03\x04", 4) == 0)
            return kImportTypeXlsx;
        if (got == 8 && std::memcmp(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0)
            return kImportTypeXls;
    }
    return type;
}

const wchar_t* ResultReason(WorkbookReadResult result)
{
    switch (result) {
    case WorkbookReadResult::NotOpened:
        return L"不是可读的Excel工作簿";
    case WorkbookReadResult::NoSheets:
        return L"工作簿中没有工作表";
    case WorkbookReadResult::TooLarge:
        return L"表格的使用区域过大";
    case WorkbookReadResult::PartTooLarge:
        return L"解压后的内容超过上限";
    case WorkbookReadResult::CellTooLong:
        return L"单元格内容超过32767个字符";
    case WorkbookReadResult::Malformed:
        return L"工作表内容格式错误";
    case WorkbookReadResult::Damaged:
        return L"文件已损坏，无法读取";
    default:
        return L"";
    }
}

std::wstring FileNameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

int CXXExcelManage::ReadWorkbook(const std::wstring& path, int type)
{
    // Anything but the xls kind goes to the xlsx reader, which answers NotOpened when the file is
    // no zip archive.
    const WorkbookReadResult result = WorkbookKind(path, type) == kImportTypeXls
                                          ? ReadXlsWorkbook(path, m_workbookRows)
                                          : ReadXlsxWorkbook(path, m_workbookRows);
    // Cleared on each call, so a success wipes the message of an earlier failure.
    m_readProblem.clear();
    if (result != WorkbookReadResult::Read) {
        m_readProblem = L"文件“" + FileNameOf(path) + L"”无法导入：" + ResultReason(result);
        LogError("ReadWorkbook %s", WideToUtf8A(m_readProblem).c_str());
    }
    return result == WorkbookReadResult::Read ? 1 : 0;
}
