#include "printing/ui/PrintReportRecord.h"

CPrintReportRecord::CPrintReportRecord() : CDReportRecordBase(kColumnCount, false)
{
    AddItem(&m_number);
    for (CXTPReportRecordItemText& text : m_texts)
        AddItem(&text);
}

const std::wstring& CPrintReportRecord::ColumnText(int column) const
{
    return column == 0 ? m_number.GetCaption() : m_texts[column - 1].GetCaption();
}

void CPrintReportRecord::SetBackgroundColor(std::uint32_t color)
{
    m_number.SetBackgroundColor(color);
    for (CXTPReportRecordItemText& text : m_texts)
        text.SetBackgroundColor(color);
}
