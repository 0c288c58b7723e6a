/*
 * Fills a row's seven cells and builds the seven matching grid columns; the order of the AddItem
 * calls and of the caption table is what pairs each cell with its column.
 */
#include "printing/ui/PrintReportRecord.h"

#include "ui/DReportCtrl.h"

#include <memory>

CPrintReportRecord::CPrintReportRecord() : CDReportRecordBase(kColumnCount, false)
{
    AddItem(&m_number);
    for (CXTPReportRecordItemText& text : m_texts)
        AddItem(&text);
}

const std::wstring& CPrintReportRecord::ColumnText(int column) const
{
    // Column 0 has its own item, so text columns are shifted by one: column 3 reads m_texts[2].
    // The caller must keep the column within 0-6.
    return column == 0 ? m_number.GetCaption() : m_texts[column - 1].GetCaption();
}

void CPrintReportRecord::SetBackgroundColor(std::uint32_t color)
{
    m_number.SetBackgroundColor(color);
    for (CXTPReportRecordItemText& text : m_texts)
        text.SetBackgroundColor(color);
}

void AddPrintReportColumns(CDReportCtrl& grid)
{
    const struct {
        const wchar_t* caption;
        int width;
    } columns[] = {{L"任务ID", 60}, {L"打印状态", 180}, {L"快递单号", 120}, {L"包裹号", 160},
                   {L"收货人", 80}, {L"电话", 80},      {L"打印时间", 120}};
    int item = grid.GetFirstDataItemIndex();
    for (const auto& column : columns)
        grid.AddColumn(std::make_unique<CDReportColumn>(item++, column.caption, column.width,
                                                        /*autoSize=*/true, -1,
                                                        /*sortable=*/false));
}
