/*
 * Walks every cell that freexl reports for each sheet, turns it into display text and lets a
 * CWorkbookSheetRows per sheet shape the rows. The workbook handle lives for the whole read, and
 * one cell budget is spent across all sheets. The read happens in the calling process, so a crash
 * inside the library is not contained here.
 */
#include "common/XlsReader.h"

#include "common/CellDisplayText.h"
#include "common/FilePath.h"
#include "common/TextConversion.h"
#include "common/WorkbookSheetRows.h"

#include <cstdio>
#include <freexl.h>

namespace {

// Owns the freexl handle for one read; copying is barred because two owners would close it twice.
class XlsHandle {
public:
    explicit XlsHandle(const std::wstring& path)
    {
        // A failed open leaves null, which Get passes on as the sign of failure and the destructor
        // takes as nothing to close.
        if (freexl_open(Utf8Path(path).c_str(), &m_handle) != FREEXL_OK)
            m_handle = nullptr;
    }
    ~XlsHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;

    const void* Get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

// freexl hands dates as "YYYY-MM-DD", date-times as "YYYY-MM-DD HH:MM:SS"
// and times as "HH:MM:SS".
std::wstring DateText(const FreeXL_CellValue& cell)
{
    // Parts that a pattern does not fill stay 0, and a null text is read as an empty one. Text
    // that does not give every number its type calls for falls through to the end and is shown as
    // freexl delivered it.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const char* text = cell.value.text_value ? cell.value.text_value : "";
    switch (cell.type) {
    case FREEXL_CELL_DATE:
        if (std::sscanf(text, "%d-%d-%d", &year, &month, &day) == 3)
            return FormatCellDate(year, month, day, 0, 0, 0, true, false);
        break;
    case FREEXL_CELL_DATETIME:
        if (std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) ==
            6)
            return FormatCellDate(year, month, day, hour, minute, second, true, true);
        break;
    default:
        if (std::sscanf(text, "%d:%d:%d", &hour, &minute, &second) == 3)
            return FormatCellDate(0, 0, 0, hour, minute, second, false, true);
        break;
    }
    return Utf8ToWide(text);
}

// False means the cell has no value to show, as with an empty cell; it is then not added and
// cannot widen the used range.
bool CellText(const FreeXL_CellValue& cell, std::wstring& text)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        text = std::to_wstring(cell.value.int_value);
        return true;
    case FREEXL_CELL_DOUBLE:
        text = FormatWholeNumber(cell.value.double_value);
        return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        text = Utf8ToWide(cell.value.text_value ? cell.value.text_value : "");
        return true;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        text = DateText(cell);
        return true;
    default:
        return false;
    }
}

} // namespace

WorkbookReadResult ReadXlsWorkbookHere(const std::wstring& path, CsvRowList& rows)
{
    XlsHandle workbook(path);
    if (!workbook.Get())
        return WorkbookReadResult::NotOpened;
    unsigned password = 0;
    // Failing to learn the password state counts as protected, so only a workbook reported as
    // plain is read further.
    if (freexl_get_info(workbook.Get(), FREEXL_BIFF_PASSWORD, &password) != FREEXL_OK ||
        password != FREEXL_BIFF_PLAIN)
        return WorkbookReadResult::NotOpened;
    unsigned sheets = 0;
    if (freexl_get_info(workbook.Get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK ||
        sheets == 0)
        return WorkbookReadResult::NoSheets;

    // Declared outside the loop, so the cap holds for the workbook as a whole: what one sheet's
    // rectangle uses is gone for the next.
    size_t budget = kMaxWorkbookCells;
    for (unsigned short index = 0; index < sheets; ++index) {
        unsigned rowCount = 0;
        unsigned short columnCount = 0;
        if (freexl_select_active_worksheet(workbook.Get(), index) != FREEXL_OK ||
            freexl_worksheet_dimensions(workbook.Get(), &rowCount, &columnCount) != FREEXL_OK)
            break;
        CWorkbookSheetRows cells;
        // The reported dimensions only bound the scan. If they span 100 rows but values sit in
        // rows 3 to 5, AppendTo yields 3 rows.
        for (unsigned row = 0; row < rowCount; ++row) {
            for (unsigned short column = 0; column < columnCount; ++column) {
                FreeXL_CellValue cell{};
                std::wstring text;
                if (freexl_get_cell_value(workbook.Get(), row, column, &cell) == FREEXL_OK &&
                    CellText(cell, text))
                    cells.Add(row, column, std::move(text));
            }
        }
        if (!cells.AppendTo(rows, budget))
            return WorkbookReadResult::TooLarge;
    }
    return WorkbookReadResult::Read;
}
