/*
 * Row-state words and colours for filling a record, and the money parsing used when a money cell's
 * item is made.
 */
#include "trades/ListCellRecord.h"

const wchar_t* RecordStateWord(int dbstate)
{
    switch (dbstate) {
    case 1:
        return L"同步";
    case 2:
        return L"更新";
    case 3:
        return L"新增";
    default:
        return L"未知";
    }
}

std::uint32_t RecordStateTextColor(int dbstate)
{
    if (dbstate == 2)
        return ReportRgb(0, 0, 255);
    if (dbstate == 3)
        return ReportRgb(255, 0, 0);
    return kReportColorDefault;
}

double MoneyValue(const std::wstring& text)
{
    // Parsing stops at the first character that can't belong to a number: "12元" gives 12, "abc"
    // gives 0.
    return text.empty() ? 0.0 : std::wcstod(text.c_str(), nullptr);
}
