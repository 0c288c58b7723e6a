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
        if (got >= 4 && std::memcmp(head, "PK\x03\x04", 4) == 0)
            return kImportTypeXlsx;
        if (got == 8 && std::memcmp(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0)
            return kImportTypeXls;
    }
    return type;
}

const char* ResultName(WorkbookReadResult result)
{
    switch (result) {
    case WorkbookReadResult::NotOpened:
        return "not opened";
    case WorkbookReadResult::NoSheets:
        return "no worksheet";
    case WorkbookReadResult::TooLarge:
        return "used range too large";
    default:
        return "read";
    }
}

} // namespace

int CXXExcelManage::ReadWorkbook(const std::wstring& path, int type)
{
    const WorkbookReadResult result = WorkbookKind(path, type) == kImportTypeXls
                                          ? ReadXlsWorkbook(path, m_workbookRows)
                                          : ReadXlsxWorkbook(path, m_workbookRows);
    if (result != WorkbookReadResult::Read)
        LogError("ReadWorkbook %ls: %s", path.c_str(), ResultName(result));
    return result == WorkbookReadResult::Read ? 1 : 0;
}
