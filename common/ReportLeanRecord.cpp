/*
 * Serves a row's cell items from compact values, building each item the first time it is asked
 * for. GetItem fills a slot of m_made and later calls return the same item, until ReleaseCellItems
 * or new values clear it. The changed flag decides which items survive a release, so code that
 * colours items on the record's behalf puts the flag back. Keyword search and ordinal text work
 * without an item for plain text cells that have none made.
 */
#include "common/ReportLeanRecord.h"

#include "common/ReportFilter.h"

CDReportLeanRecord::CDReportLeanRecord(int cellCount, bool hasTickBox)
    : CDReportRecordBase(cellCount, hasTickBox, DataItemsOnDemand{}), m_cellCount(cellCount)
{
}

CDReportLeanRecord::~CDReportLeanRecord() = default;

CXTPReportRecordItem* CDReportLeanRecord::GetItem(int index) const
{
    // The row number and the tick box are members: no list of item pointers.
    if (index == 0)
        return const_cast<CXTPReportRecordItemNumber*>(&m_rowNumber);
    // The row number and tick box come before the cells, so first is 2 with a tick box and 1
    // without. With 5 cells and a tick box m_itemCount is 7, and index 4 is cell 2.
    const int first = m_itemCount - m_cellCount;
    if (index < first)
        return index == 1 ? const_cast<CReportRecordItemCheck*>(&m_tick) : nullptr;
    if (index >= m_itemCount)
        return nullptr;
    const int cell = index - first;
    if (CXTPReportRecordItem* kept = KeptCellItem(cell))
        return kept;
    if (!m_made)
        m_made = std::make_unique<std::unique_ptr<CXTPReportRecordItem>[]>(size_t(m_cellCount));
    std::unique_ptr<CXTPReportRecordItem>& item = m_made[size_t(cell)];
    if (!item) {
        item = MakeCellItem(cell);
        if (m_textColor != kReportColorDefault)
            item->SetTextColor(m_textColor);
        if (m_backColor != kReportColorDefault)
            item->SetBackgroundColor(m_backColor);
        // The colour setters above marked the item changed; left so, ReleaseCellItems would never
        // let it go.
        item->MarkUnchanged();
    }
    return item.get();
}

// Cells without an item are passed over: GetItem gives them the record's colours when it makes
// them.
template <class Set> void CDReportLeanRecord::SetEveryItem(const Set& set)
{
    for (int i = 0; i < m_itemCount - m_cellCount; ++i)
        set(*GetItem(i));
    for (int cell = 0; cell < m_cellCount; ++cell) {
        if (CXTPReportRecordItem* kept = KeptCellItem(cell)) {
            set(*kept);
        } else if (m_made && m_made[size_t(cell)]) {
            // A colour the whole record takes does not make an item its own.
            CXTPReportRecordItem& item = *m_made[size_t(cell)];
            const bool changed = item.IsChanged();
            set(item);
            if (!changed)
                item.MarkUnchanged();
        }
    }
}

void CDReportLeanRecord::SetItemsTextColor(std::uint32_t color)
{
    m_textColor = color;
    SetEveryItem([color](CXTPReportRecordItem& item) { item.SetTextColor(color); });
}

void CDReportLeanRecord::SetItemsBackColor(std::uint32_t color)
{
    m_backColor = color;
    SetEveryItem([color](CXTPReportRecordItem& item) { item.SetBackgroundColor(color); });
}

void CDReportLeanRecord::ReleaseCellItems()
{
    if (!m_made || AreCellItemsHeld())
        return;
    // One changed item keeps the whole array alive; the emptied slots are null and GetItem can
    // fill them again.
    bool kept = false;
    for (int cell = 0; cell < m_cellCount; ++cell) {
        std::unique_ptr<CXTPReportRecordItem>& item = m_made[size_t(cell)];
        if (item && !item->IsChanged())
            item.reset();
        kept = kept || item;
    }
    if (!kept)
        m_made.reset();
}

int CDReportLeanRecord::MadeCellItemCount() const
{
    int count = 0;
    for (int cell = 0; cell < m_cellCount; ++cell)
        count += KeptCellItem(cell) || (m_made && m_made[size_t(cell)]);
    return count;
}

int CDReportLeanRecord::PlainTextCellOf(int index) const
{
    // The row number, the tick box and indexes out of range all give -1, which makes the callers
    // refer to the item itself.
    const int cell = index - (m_itemCount - m_cellCount);
    if (cell < 0 || cell >= m_cellCount || !IsPlainTextCell(cell))
        return -1;
    // An item made may have been changed: it answers itself.
    return m_made && m_made[size_t(cell)] ? -1 : cell;
}

int CDReportLeanRecord::FindKeyword(int index, const ReportFilterKeyword& keyword) const
{
    const int cell = PlainTextCellOf(index);
    if (cell < 0)
        return -1;
    return m_values.Contains(cell, keyword.text, keyword.utf8, keyword.utf8Exact) ? 1 : 0;
}

bool CDReportLeanRecord::AppendOrdinalText(int index, std::wstring& text) const
{
    const int cell = PlainTextCellOf(index);
    if (cell < 0)
        return false;
    m_values.AppendText(cell, text);
    return true;
}
