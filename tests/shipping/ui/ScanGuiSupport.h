#pragma once

// Helpers of the scan window tests: typing a code with Enter, reading the
// result grid, and a driver for the scan window's own loop.

#include "shipping/LogReportRecord.h"
#include "shipping/ui/ScanInputTextDialog.h"
#include "tests/shipping/ui/ConsignmentGuiSupport.h"
#include "ui/DReportCtrl.h"

#include <string>
#include <vector>

namespace daxtest {

/// What a barcode reader does: the code, then Enter.
inline void Scan(CScanInputTextDialog& dialog, const std::wstring& code)
{
    dialog.Input()->SetValue(code);
    wxKeyEvent enter(wxEVT_CHAR_HOOK);
    enter.m_keyCode = WXK_RETURN;
    enter.SetEventObject(dialog.Input());
    dialog.GetEventHandler()->ProcessEvent(enter);
}

inline std::vector<const CLogReportRecord*> ResultRows(const CScanInputTextDialog& dialog)
{
    std::vector<const CLogReportRecord*> rows;
    for (const auto& record : dialog.Grid()->GetCore().GetRecords())
        rows.push_back(static_cast<const CLogReportRecord*>(record.get()));
    return rows;
}

/// "task|text|result|waybill|package" of each row.
inline std::vector<std::wstring> ResultTexts(const CScanInputTextDialog& dialog)
{
    std::vector<std::wstring> texts;
    for (const CLogReportRecord* row : ResultRows(dialog))
        texts.push_back(row->task.GetCaption() + L"|" + row->text.GetValue() + L"|" +
                        row->result.GetValue() + L"|" + row->waybillCode.GetValue() + L"|" +
                        row->packageCode.GetValue());
    return texts;
}

/// "caption=cell" of each captioned column of the row, left to right: what
/// stands under each header.
inline std::vector<std::wstring> CellsUnderHeaders(const CScanInputTextDialog& dialog, size_t row)
{
    const CDReportCtrl& grid = *dialog.Grid();
    const CLogReportRecord* record = ResultRows(dialog).at(row);
    std::vector<std::wstring> cells;
    for (const int number : grid.GetVisibleColumns()) {
        const CDReportColumn* column = grid.GetCore().GetColumn(number);
        if (column->GetCaption().empty())
            continue;
        const CXTPReportRecordItem* item = record->GetItem(column->GetItemIndex());
        cells.push_back(column->GetCaption() + L"=" +
                        (item ? item->GetCaption() : std::wstring(L"<none>")));
    }
    return cells;
}

inline std::wstring MessageText(const CScanInputTextDialog& dialog)
{
    return dialog.MessageBox()->GetValue().ToStdWstring();
}

} // namespace daxtest
