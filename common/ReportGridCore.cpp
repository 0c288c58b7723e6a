#include "common/ReportGridCore.h"

#include <algorithm>
#include <unordered_set>

CDReportRecordBase* CReportGridCore::AddRecord(std::unique_ptr<CDReportRecordBase> record)
{
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

void CReportGridCore::ResetContent()
{
    m_rows.clear();
    m_selected.clear();
    m_focusedRow = -1;
    m_records.clear();
}

int CReportGridCore::RemoveCheckedRecords()
{
    const size_t before = m_records.size();
    std::erase_if(m_records, [](const std::unique_ptr<CDReportRecordBase>& record) {
        return record->m_tick.IsChecked();
    });
    m_rows.clear();
    m_selected.clear();
    m_focusedRow = -1;
    return int(before - m_records.size());
}

CDReportColumn* CReportGridCore::AddColumn(std::unique_ptr<CDReportColumn> column)
{
    m_columns.push_back(std::move(column));
    m_displayOrder.push_back(int(m_columns.size()) - 1);
    return m_columns.back().get();
}

CDReportColumn* CReportGridCore::GetColumn(int index) const
{
    return index >= 0 && index < int(m_columns.size()) ? m_columns[index].get() : nullptr;
}

int CReportGridCore::IndexOfColumn(const CXTPReportColumn* column) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].get() == column)
            return int(i);
    return -1;
}

CDReportColumn* CReportGridCore::FindColumnByItem(int itemIndex) const
{
    for (const auto& column : m_columns)
        if (column->GetItemIndex() == itemIndex)
            return column.get();
    return nullptr;
}

void CReportGridCore::SetDisplayOrder(std::vector<int> order)
{
    // Accept only a permutation of the column numbers.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != int(i))
            return;
    if (sorted.size() == m_columns.size())
        m_displayOrder = std::move(order);
}

CDReportColumn* CReportGridCore::GetTickColumn() const
{
    for (const auto& column : m_columns)
        if (column->m_tickColumn)
            return column.get();
    return nullptr;
}

bool CReportGridCore::IsInGroupOrder(const CXTPReportColumn* column) const
{
    return std::any_of(m_groupOrder.begin(), m_groupOrder.end(),
                       [column](const ReportOrderEntry& e) { return e.column == column; });
}

void CReportGridCore::SortByColumn(CDReportColumn* column)
{
    if (!column || !column->IsSortable())
        return;
    bool ascending = true;
    if (m_sortOrder.size() == 1 && m_sortOrder[0].column == column)
        ascending = !m_sortOrder[0].ascending;
    m_sortOrder.assign(1, ReportOrderEntry{column, ascending});
}

void CReportGridCore::SetMultilineView(bool on)
{
    m_multiline = on;
    for (auto& column : m_columns)
        column->SetWordBreak(on);
}

bool CReportGridCore::PassesFilter(CDReportRecordBase& record,
                                   const std::vector<std::wstring>& keywords,
                                   const std::vector<int>& searchedItems)
{
    if (m_filterHook && m_filterHook(record, m_filterText, m_previewMode) == 1)
        return false;
    if (m_filterText.empty())
        return true;
    return RecordMatchesKeywords(record, keywords, searchedItems, m_filterMode, m_previewMode);
}

namespace {

int CompareItems(const CXTPReportRecordItem* a, const CXTPReportRecordItem* b, bool groups)
{
    if (!a || !b)
        return int(a != nullptr) - int(b != nullptr);
    return groups ? a->CompareGroupCaption(*b) : a->Compare(*b);
}

} // namespace

void CReportGridCore::SortRecords(std::vector<CDReportRecordBase*>& records) const
{
    struct Key {
        int item;
        bool ascending;
        bool groups;
    };
    std::vector<Key> keys;
    for (const auto& entry : m_groupOrder)
        keys.push_back({entry.column->GetItemIndex(), entry.ascending, true});
    for (const auto& entry : m_sortOrder)
        keys.push_back({entry.column->GetItemIndex(), entry.ascending, false});
    if (keys.empty())
        return;
    std::stable_sort(records.begin(), records.end(),
                     [&keys](const CDReportRecordBase* a, const CDReportRecordBase* b) {
                         for (const Key& key : keys) {
                             int c = CompareItems(a->GetItem(key.item), b->GetItem(key.item),
                                                  key.groups);
                             if (c != 0)
                                 return key.ascending ? c < 0 : c > 0;
                         }
                         return false;
                     });
}

void CReportGridCore::BuildRows(const std::vector<CDReportRecordBase*>& records)
{
    const size_t levels = m_groupOrder.size();
    m_rows.clear();
    m_rows.reserve(records.size() + (levels ? records.size() / 4 : 0));
    std::vector<std::wstring> current(levels);
    std::vector<int> openGroups; // row index of the open group row per level
    int counter = 0;

    auto closeGroupsFrom = [&](size_t level) {
        while (openGroups.size() > level) {
            m_rows[openGroups.back()].end = int(m_rows.size());
            openGroups.pop_back();
        }
    };

    for (CDReportRecordBase* record : records) {
        // The first level whose caption differs from the previous record's.
        size_t changed = openGroups.size() < levels ? openGroups.size() : levels;
        std::vector<std::wstring> captions(levels);
        for (size_t level = 0; level < levels; ++level) {
            const CXTPReportRecordItem* item =
                record->GetItem(m_groupOrder[level].column->GetItemIndex());
            captions[level] = item ? item->GetGroupCaption() : std::wstring();
            if (level < changed && captions[level] != current[level])
                changed = level;
        }
        if (changed < levels) {
            closeGroupsFrom(changed);
            for (size_t level = changed; level < levels; ++level) {
                CReportRow group;
                group.level = int(level);
                group.groupCaption = captions[level];
                current[level] = std::move(captions[level]);
                openGroups.push_back(int(m_rows.size()));
                m_rows.push_back(std::move(group));
                counter = 0;
            }
        }
        for (int groupRow : openGroups)
            ++m_rows[groupRow].recordCount;
        CReportRow row;
        row.record = record;
        row.level = int(levels);
        row.number = ++counter;
        m_rows.push_back(std::move(row));
    }
    closeGroupsFrom(0);
}

void CReportGridCore::Populate()
{
    // Selection and focus follow their records across the rebuild.
    std::unordered_set<const CDReportRecordBase*> selected;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_selected[i] && m_rows[i].record)
            selected.insert(m_rows[i].record);
    const CDReportRecordBase* focused = m_focusedRow >= 0 ? m_rows[m_focusedRow].record : nullptr;

    std::vector<std::wstring> keywords = SplitFilterKeywords(m_filterText);
    std::vector<int> searchedItems;
    for (const auto& column : m_columns)
        if (column->IsVisible() && column->IsFiltrable())
            searchedItems.push_back(column->GetItemIndex());

    std::vector<CDReportRecordBase*> visible;
    visible.reserve(m_records.size());
    for (const auto& record : m_records)
        if (PassesFilter(*record, keywords, searchedItems))
            visible.push_back(record.get());
    SortRecords(visible);
    BuildRows(visible);

    m_selected.assign(m_rows.size(), 0);
    m_focusedRow = -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const CDReportRecordBase* record = m_rows[i].record;
        if (!record)
            continue;
        if (!selected.empty() && selected.count(record))
            m_selected[i] = 1;
        if (record == focused)
            m_focusedRow = int(i);
    }
}

bool CReportGridCore::IsRowSelected(int row) const
{
    return row >= 0 && row < int(m_selected.size()) && m_selected[row];
}

void CReportGridCore::SelectRow(int row, bool selected)
{
    if (row >= 0 && row < int(m_selected.size()))
        m_selected[row] = selected ? 1 : 0;
}

void CReportGridCore::SelectOnly(int row)
{
    ClearSelection();
    SelectRow(row, true);
}

void CReportGridCore::SelectRange(int first, int last)
{
    if (first > last)
        std::swap(first, last);
    for (int row = std::max(first, 0); row <= last && row < int(m_selected.size()); ++row)
        m_selected[row] = 1;
}

void CReportGridCore::ClearSelection()
{
    std::fill(m_selected.begin(), m_selected.end(), 0);
}

namespace {

void ApplyTick(CDReportRecordBase& record, int mode)
{
    if (!record.HasTickBox())
        return;
    bool ticked =
        mode == kTickAll ? true : (mode == kTickInvert ? !record.m_tick.IsChecked() : false);
    record.m_tick.SetChecked(ticked);
}

} // namespace

void CReportGridCore::CheckAllRows(int mode)
{
    if (!m_tickColumnOn)
        return;
    for (const CReportRow& row : m_rows)
        if (row.record)
            ApplyTick(*row.record, mode);
}

void CReportGridCore::CheckSelectedRows(int mode)
{
    if (!m_tickColumnOn)
        return;
    std::vector<char> affected(m_rows.size(), 0);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!m_selected[i])
            continue;
        if (m_rows[i].IsGroupRow())
            std::fill(affected.begin() + i + 1, affected.begin() + m_rows[i].end, 1);
        else
            affected[i] = 1;
    }
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (affected[i] && m_rows[i].record)
            ApplyTick(*m_rows[i].record, mode);
}

int CReportGridCore::GetCheckedRecordKeys(std::vector<std::wstring>& keys) const
{
    if (!m_tickColumnOn)
        return 0;
    int count = 0;
    for (const CReportRow& row : m_rows) {
        if (row.record && row.record->HasTickBox() && row.record->m_tick.IsChecked()) {
            keys.push_back(row.record->m_key);
            ++count;
        }
    }
    return count;
}

bool CReportGridCore::IsPreviewMostlyShown() const
{
    int on = 0;
    int off = 0;
    for (size_t i = 0; i < m_rows.size() && i < 10; ++i) {
        if (!m_rows[i].record)
            continue;
        if (m_rows[i].record->m_previewShown)
            ++on;
        else
            ++off;
    }
    return on > off;
}
