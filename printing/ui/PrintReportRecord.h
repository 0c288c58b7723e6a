#pragma once

// CPrintReportRecord: one row of a batch-print grid: a number item and six
// text items (grid columns 0-6), then the row's data: a sequence number, a key
// id, five texts and a template id. Each batch-print dialog gives the texts
// its own meaning. Built and changed on the UI thread, owned by the grid.

#include "common/ReportRecordBase.h"

#include <array>
#include <cstdint>
#include <string>

class CPrintReportRecord : public CDReportRecordBase {
public:
    static constexpr int kColumnCount = 7;

    CPrintReportRecord();

    /// Column 0, the number item.
    CXTPReportRecordItemNumber& Number() { return m_number; }
    /// Columns 1-6.
    CXTPReportRecordItemText& Text(int column) { return m_texts[column - 1]; }
    /// The caption of column 0-6.
    const std::wstring& ColumnText(int column) const;
    /// Gives all seven cells the background (a COLORREF, -1 for none).
    void SetBackgroundColor(std::uint32_t color);
    std::uint32_t GetBackgroundColor() const { return m_number.GetBackgroundColor(); }

    int m_sequence = 0;
    int m_keyId = 0;
    std::array<std::wstring, 5> m_data;
    int m_templateId = 0;

private:
    CXTPReportRecordItemNumber m_number;
    std::array<CXTPReportRecordItemText, 6> m_texts;
};

class CDReportCtrl;

/// The seven columns of a print-task grid, auto-sized, not sortable:
/// "任务ID", "打印状态", "快递单号", "包裹号", "收货人", "电话", "打印时间".
void AddPrintReportColumns(CDReportCtrl& grid);
