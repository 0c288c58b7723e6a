/*
 * Sets up the leading items of a row, switches its preview line and spreads colours over its
 * items. One constructor lists the row number and tick box, for data items to follow; the other
 * leaves the list empty, so its derived record must override GetItem and GetItemCount, through
 * which the colour loops run.
 */
#include "common/ReportRecordBase.h"

// Items are members of the derived records; the list only refers to them.
CXTPReportRecord::~CXTPReportRecord() = default;

CDReportRecordBase::CDReportRecordBase(int dataItemCount, bool hasTickBox)
    : m_itemCount(dataItemCount + 1 + (hasTickBox ? 1 : 0)), m_hasTickBox(hasTickBox)
{
    ReserveItems(m_itemCount);
    AddItem(&m_rowNumber);
    if (hasTickBox)
        AddItem(&m_tick);
}

void CDReportRecordBase::ShowPreview(bool on)
{
    m_previewShown = on ? 1 : 0;
    // Loaded anew at each switch on, before the text is copied into the preview item below.
    if (on)
        LoadPreviewText();
    if (!GetItemPreview())
        SetItemPreview(std::make_unique<CXTPReportRecordItemPreview>());
    GetItemPreview()->SetPreviewText(on ? m_previewText : std::wstring());
}

CDReportRecordBase::CDReportRecordBase(int dataItemCount, bool hasTickBox, DataItemsOnDemand)
    : m_itemCount(dataItemCount + 1 + (hasTickBox ? 1 : 0)), m_hasTickBox(hasTickBox)
{
}

void CXTPReportRecord::SetItemsTextColor(std::uint32_t color)
{
    for (int i = 0; i < GetItemCount(); ++i)
        GetItem(i)->SetTextColor(color);
}

void CXTPReportRecord::SetItemsBackColor(std::uint32_t color)
{
    for (int i = 0; i < GetItemCount(); ++i)
        GetItem(i)->SetBackgroundColor(color);
}

void SetRecordTextColor(CXTPReportRecord& record, std::uint32_t color)
{
    record.SetItemsTextColor(color);
}

void SetRecordBackColor(CXTPReportRecord& record, std::uint32_t color)
{
    record.SetItemsBackColor(color);
}
