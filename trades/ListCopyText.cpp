/*
 * Gathers one column's captions from the selected rows and joins them into clipboard text; an
 * unknown column ends as an empty text.
 */
#include "trades/ListCopyText.h"

namespace {

const CDReportColumn* FindColumnByTag(const CReportGridCore& grid, int columnId)
{
    for (int i = 0; i < grid.GetColumnCount(); ++i) {
        if (grid.GetColumn(i)->m_tag == columnId)
            return grid.GetColumn(i);
    }
    return nullptr;
}

} // namespace

std::vector<std::wstring> CollectSelectedColumnValues(const CReportGridCore& grid, int columnId)
{
    std::vector<std::wstring> values;
    const CDReportColumn* column = FindColumnByTag(grid, columnId);
    if (!column)
        return values;
    // Cells are looked up by the column's item index, not by the loop position at which its tag
    // was found.
    const int itemIndex = column->GetItemIndex();
    for (const CDReportRecordBase* record : grid.GetSelectedRecords()) {
        if (const CXTPReportRecordItem* item = record->GetItem(itemIndex)) {
            if (!item->GetCaption().empty())
                values.push_back(item->GetCaption());
        }
    }
    return values;
}

std::wstring JoinCopyValues(const std::vector<std::wstring>& values)
{
    std::wstring text;
    for (const std::wstring& value : values) {
        if (value.empty())
            continue;
        text += value;
        text += L"\r\n";
    }
    // Drops the last line break: "a" and "b" build 6 characters, cut to 4. One kept value already
    // makes at least 3, so only an empty text fails the test.
    if (text.size() > 2)
        text.resize(text.size() - 2);
    return text;
}
