#include "common/ReportGridCore.h"

#include "common/ReportRecordItemValues.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <string_view>
#include <typeinfo>
#include <unordered_set>

CDReportRecordBase* CReportGridCore::AddRecord(std::unique_ptr<CDReportRecordBase> record)
{
    record->m_recordIndex = int(m_records.size());
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

CDReportRecordBase* CReportGridCore::AddFooterRecord(std::unique_ptr<CDReportRecordBase> record)
{
    m_footerRecords.push_back(std::move(record));
    return m_footerRecords.back().get();
}

std::vector<CDReportRecordBase*> CReportGridCore::GetSelectedRecords() const
{
    std::vector<CDReportRecordBase*> records;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (!IsRowSelected(i))
            continue;
        if (!m_rows[i].IsGroupRow()) {
            records.push_back(m_rows[i].record);
            continue;
        }
        const int end = std::min(m_rows[i].end, int(m_rows.size()));
        for (int below = i + 1; below < end; ++below) {
            if (!m_rows[below].IsGroupRow())
                records.push_back(m_rows[below].record);
        }
        i = end - 1;
    }
    return records;
}

void CReportGridCore::ResetContent()
{
    m_rows.clear();
    m_displayed.clear();
    m_selected.clear();
    m_focusedRow = -1;
    m_records.clear();
    ForgetPopulatedOrder();
}

int CReportGridCore::RemoveCheckedRecords()
{
    const size_t before = m_records.size();
    std::erase_if(m_records, [](const std::unique_ptr<CDReportRecordBase>& record) {
        return record->m_tick.IsChecked();
    });
    ForgetRows();
    return int(before - m_records.size());
}

void CReportGridCore::ForgetRows()
{
    // Rows point at records: they go until the next Populate rebuilds them.
    ForgetPopulatedOrder();
    m_rows.clear();
    m_selected.clear();
    m_focusedRow = -1;
}

CDReportRecordBase* CReportGridCore::InsertRecord(size_t position,
                                                  std::unique_ptr<CDReportRecordBase> record)
{
    position = std::min(position, m_records.size());
    CDReportRecordBase* inserted =
        m_records.insert(m_records.begin() + std::ptrdiff_t(position), std::move(record))->get();
    ForgetRows();
    return inserted;
}

void CReportGridCore::RemoveRecordAt(size_t position)
{
    if (position >= m_records.size())
        return;
    m_records.erase(m_records.begin() + std::ptrdiff_t(position));
    ForgetRows();
}

bool CReportGridCore::RemoveRecord(const CDReportRecordBase* record)
{
    const auto found = std::find_if(
        m_records.begin(), m_records.end(),
        [record](const std::unique_ptr<CDReportRecordBase>& held) { return held.get() == record; });
    if (found == m_records.end())
        return false;
    RemoveRecordAt(size_t(found - m_records.begin()));
    return true;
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

void CReportGridCore::MoveColumn(int columnIndex, int beforeColumnIndex)
{
    if (!GetColumn(columnIndex) || columnIndex == beforeColumnIndex)
        return;
    std::vector<int> order = m_displayOrder;
    std::erase(order, columnIndex);
    auto before = std::find(order.begin(), order.end(), beforeColumnIndex);
    order.insert(before, columnIndex);
    m_displayOrder = std::move(order);
}

namespace {

constexpr int kMinAutoWidth = 16;

// Splits total over parts in proportion to weights; the parts add up to total.
std::vector<int> Proportional(const std::vector<int>& weights, int total)
{
    long long sum = 0;
    for (int w : weights)
        sum += std::max(w, 0);
    std::vector<int> parts(weights.size());
    long long cumulative = 0;
    int given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        cumulative += sum > 0 ? std::max(weights[i], 0) : 1;
        long long divisor = sum > 0 ? sum : (long long)weights.size();
        int upTo = int((cumulative * total + divisor / 2) / divisor);
        parts[i] = upTo - given;
        given = upTo;
    }
    return parts;
}

} // namespace

std::vector<int> CReportGridCore::ComputeColumnWidths(const std::vector<int>& columns,
                                                      int clientWidth) const
{
    std::vector<int> widths;
    std::vector<size_t> autoPositions;
    std::vector<int> autoWeights;
    int fixed = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const CDReportColumn* column = GetColumn(columns[i]);
        widths.push_back(column ? column->GetWidth() : 0);
        if (column && column->IsAutoSize()) {
            autoPositions.push_back(i);
            autoWeights.push_back(widths.back());
        } else {
            fixed += widths.back();
        }
    }
    if (!m_autoColumnSizing || autoPositions.empty() || clientWidth <= 0)
        return widths;
    const int free = std::max(clientWidth - fixed, int(autoPositions.size()) * kMinAutoWidth);
    // Columns whose share falls below the minimum take the minimum; the rest
    // share what remains, until every share fits.
    std::vector<char> atMinimum(autoPositions.size(), 0);
    for (;;) {
        std::vector<int> weights;
        int remaining = free;
        for (size_t k = 0; k < autoPositions.size(); ++k) {
            if (atMinimum[k])
                remaining -= kMinAutoWidth;
            else
                weights.push_back(autoWeights[k]);
        }
        std::vector<int> shares = Proportional(weights, remaining);
        bool clamped = false;
        for (size_t k = 0, j = 0; k < autoPositions.size(); ++k) {
            if (atMinimum[k]) {
                widths[autoPositions[k]] = kMinAutoWidth;
                continue;
            }
            int share = shares[j++];
            if (share < kMinAutoWidth) {
                atMinimum[k] = 1;
                clamped = true;
            }
            widths[autoPositions[k]] = share;
        }
        if (!clamped)
            return widths;
    }
}

void CReportGridCore::ResizeColumn(int columnIndex, int newWidth,
                                   const std::vector<int>& visibleColumns, int clientWidth)
{
    CDReportColumn* column = GetColumn(columnIndex);
    if (!column)
        return;
    auto found = std::find(visibleColumns.begin(), visibleColumns.end(), columnIndex);
    if (!m_autoColumnSizing || found == visibleColumns.end() || clientWidth <= 0) {
        column->SetWidth(newWidth);
        return;
    }
    const size_t position = size_t(found - visibleColumns.begin());
    std::vector<int> widths = ComputeColumnWidths(visibleColumns, clientWidth);
    std::vector<size_t> after;
    std::vector<int> afterWidths;
    int slack = 0;
    for (size_t i = position + 1; i < visibleColumns.size(); ++i) {
        if (!GetColumn(visibleColumns[i])->IsAutoSize())
            continue;
        after.push_back(i);
        afterWidths.push_back(widths[i]);
        slack += widths[i] - kMinAutoWidth;
    }
    // Without auto-size columns to its right there is nothing to give or take.
    const int delta = after.empty() ? 0 : std::min(newWidth - widths[position], slack);
    widths[position] += delta;
    int afterTotal = 0;
    for (int w : afterWidths)
        afterTotal += w;
    std::vector<int> shares = Proportional(afterWidths, afterTotal - delta);
    for (size_t k = 0; k < after.size(); ++k)
        widths[after[k]] = shares[k];
    for (size_t i = 0; i < visibleColumns.size(); ++i)
        GetColumn(visibleColumns[i])->SetWidth(widths[i]);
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

namespace {

// Exact item types whose comparison, for sorting and for grouping alike, is
// the ordinal one of their caption. Subclasses may compare otherwise and are
// left to their own Compare.
const std::wstring* OrdinalSortText(const CXTPReportRecordItem* item)
{
    if (!item)
        return nullptr;
    const std::type_info& type = typeid(*item);
    if (type == typeid(CXTPReportRecordItemText) || type == typeid(CReportRecordItemBlurText) ||
        type == typeid(CXTPReportRecordItem) || type == typeid(CReportRecordItemBoolean) ||
        type == typeid(CReportRecordItemEnum))
        return &item->GetCaption();
    return nullptr;
}

struct SortKey {
    int item;
    bool ascending;
    bool groups;
};

// The text a key compares ordinally for the item, or null when the item's
// own comparison decides: grouping compares the group identity first.
const std::wstring* KeyText(const CXTPReportRecordItem* item, const SortKey& key)
{
    return key.groups && item && item->GetGroupIdentity() ? item->GetGroupIdentity()
                                                          : OrdinalSortText(item);
}

int Sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Whether a sorts before b: the order SortKeys gives, read from the records.
bool RecordLess(const CDReportRecordBase& a, const CDReportRecordBase& b,
                const std::vector<SortKey>& keys)
{
    for (const SortKey& key : keys) {
        const CXTPReportRecordItem* itemA = a.GetItem(key.item);
        const CXTPReportRecordItem* itemB = b.GetItem(key.item);
        const std::wstring* textA = KeyText(itemA, key);
        const std::wstring* textB = KeyText(itemB, key);
        const int c =
            textA && textB ? Sign(textA->compare(*textB)) : CompareItems(itemA, itemB, key.groups);
        if (c != 0)
            return key.ascending ? c < 0 : c > 0;
    }
    return false;
}

// Grouping columns first, then the sort columns.
std::vector<SortKey> SortKeyList(const std::vector<ReportOrderEntry>& groupOrder,
                                 const std::vector<ReportOrderEntry>& sortOrder)
{
    std::vector<SortKey> keys;
    for (const auto& entry : groupOrder)
        keys.push_back({entry.column->GetItemIndex(), entry.ascending, true});
    for (const auto& entry : sortOrder)
        keys.push_back({entry.column->GetItemIndex(), entry.ascending, false});
    return keys;
}

// Comparing two records through their items is a chain of dependent loads
// (record, item list, item, caption, text), a cache miss each among 50,000
// records. The keys are gathered once: the items, and the texts of items that
// sort by their caption copied into one buffer, so comparisons read compact
// memory. The order is the one the items' own comparisons give.
class SortKeys {
public:
    using Key = SortKey;

    SortKeys(const std::vector<CDReportRecordBase*>& records, std::vector<Key> keys)
        : m_keys(std::move(keys)), m_items(records.size() * m_keys.size()),
          m_texts(m_items.size(), Span{0, kNoText})
    {
        std::vector<const std::wstring*> texts(m_items.size());
        size_t total = 0;
        for (size_t i = 0; i < m_items.size(); ++i) {
            const Key& key = m_keys[i % m_keys.size()];
            m_items[i] = records[i / m_keys.size()]->GetItem(key.item);
            texts[i] = KeyText(m_items[i], key);
            total += texts[i] ? texts[i]->size() : 0;
        }
        m_buffer.reserve(total);
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (!texts[i])
                continue;
            m_texts[i] = Span{m_buffer.size(), texts[i]->size()};
            m_buffer += *texts[i];
        }
    }

    bool Less(size_t a, size_t b) const
    {
        const size_t count = m_keys.size();
        for (size_t k = 0; k < count; ++k) {
            const size_t ia = a * count + k;
            const size_t ib = b * count + k;
            const int c = m_texts[ia].length != kNoText && m_texts[ib].length != kNoText
                              ? Sign(Text(ia).compare(Text(ib)))
                              : CompareItems(m_items[ia], m_items[ib], m_keys[k].groups);
            if (c != 0)
                return m_keys[k].ascending ? c < 0 : c > 0;
        }
        return false;
    }

private:
    static constexpr size_t kNoText = size_t(-1);
    struct Span {
        size_t offset;
        size_t length;
    };
    std::wstring_view Text(size_t i) const
    {
        return std::wstring_view(m_buffer).substr(m_texts[i].offset, m_texts[i].length);
    }

    std::vector<Key> m_keys;
    std::vector<const CXTPReportRecordItem*> m_items;
    std::vector<Span> m_texts;
    std::wstring m_buffer;
};

// Merges records sorted on their own into the sorted ones shown: each goes
// after the shown records it ties with, as a stable sort of all of them in
// record order would place it, since every shown record came first.
std::vector<CDReportRecordBase*> MergeSorted(const std::vector<CDReportRecordBase*>& shown,
                                             const std::vector<CDReportRecordBase*>& added,
                                             const std::vector<SortKey>& keys)
{
    std::vector<CDReportRecordBase*> merged;
    merged.reserve(shown.size() + added.size());
    auto from = shown.begin();
    for (CDReportRecordBase* record : added) {
        const auto at = keys.empty() ? shown.end()
                                     : std::upper_bound(from, shown.end(), record,
                                                        [&keys](const auto* a, const auto* b) {
                                                            return RecordLess(*a, *b, keys);
                                                        });
        merged.insert(merged.end(), from, at);
        merged.push_back(record);
        from = at;
    }
    merged.insert(merged.end(), from, shown.end());
    return merged;
}

} // namespace

void CReportGridCore::SortRecords(std::vector<CDReportRecordBase*>& records) const
{
    std::vector<SortKey> keys = SortKeyList(m_groupOrder, m_sortOrder);
    if (keys.empty())
        return;
    const SortKeys sortKeys(records, std::move(keys));
    std::vector<uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&sortKeys](uint32_t a, uint32_t b) { return sortKeys.Less(a, b); });
    std::vector<CDReportRecordBase*> sorted(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = records[order[i]];
    records.swap(sorted);
}

void CReportGridCore::BuildRows(const std::vector<CDReportRecordBase*>& records)
{
    const size_t levels = m_groupOrder.size();
    m_rows.clear();
    m_rows.reserve(records.size() + (levels ? records.size() / 4 : 0));
    // The identity (else the caption) of the open group per level.
    std::vector<std::wstring> current(levels);
    std::vector<int> openGroups; // row index of the open group row per level
    int counter = 0;

    auto closeGroupsFrom = [&](size_t level) {
        while (openGroups.size() > level) {
            m_rows[openGroups.back()].end = int(m_rows.size());
            openGroups.pop_back();
        }
    };

    // Per level: the item, its identity or else its group caption (kept in
    // captions), and the key compared, which points at one of them.
    std::vector<const CXTPReportRecordItem*> items(levels);
    std::vector<std::wstring> captions(levels);
    std::vector<const std::wstring*> keys(levels);
    for (CDReportRecordBase* record : records) {
        // The first level whose identity differs from the previous record's.
        size_t changed = openGroups.size() < levels ? openGroups.size() : levels;
        for (size_t level = 0; level < levels; ++level) {
            items[level] = record->GetItem(m_groupOrder[level].column->GetItemIndex());
            keys[level] = items[level] ? items[level]->GetGroupIdentity() : nullptr;
            if (!keys[level]) {
                captions[level] = items[level] ? items[level]->GetGroupCaption() : std::wstring();
                keys[level] = &captions[level];
            }
            if (level < changed && *keys[level] != current[level])
                changed = level;
        }
        if (changed < levels) {
            closeGroupsFrom(changed);
            for (size_t level = changed; level < levels; ++level) {
                CReportRow group;
                group.level = int(level);
                group.groupCaption = keys[level] == &captions[level]
                                         ? captions[level]
                                         : items[level]->GetGroupCaption();
                current[level] = *keys[level];
                if (!m_collapsedGroups.empty()) {
                    std::wstring path;
                    for (int open : openGroups)
                        path += m_rows[open].groupCaption + L'\x1f';
                    path += group.groupCaption + L'\x1f';
                    group.expanded = !m_collapsedGroups.count(path);
                }
                group.firstRecord = record;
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

namespace {

// Sorts the rows beneath each group of [begin, end), then the siblings of
// that range (single rows and groups with the rows beneath them) with the
// comparison. Ranges already in order are left alone, so a comparison that
// agrees with the sort and grouping orders costs one pass. Group rows get
// their first record; their ends go stale when blocks move (RenumberRows).
void SortSiblings(std::vector<CReportRow>& rows, int begin, int end,
                  const CReportGridCore::RowsComparison& compare, std::vector<CReportRow>& scratch)
{
    std::vector<std::pair<int, int>> blocks; // [first, past) of each sibling
    for (int i = begin; i < end;) {
        const int past = rows[i].IsGroupRow() ? rows[i].end : i + 1;
        if (rows[i].IsGroupRow()) {
            SortSiblings(rows, i + 1, past, compare, scratch);
            const CReportRow& first = rows[i + 1];
            rows[i].firstRecord = first.record ? first.record : first.firstRecord;
        }
        blocks.emplace_back(i, past);
        i = past;
    }
    auto less = [&](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        return compare(rows[a.first], rows[b.first]) < 0;
    };
    if (std::is_sorted(blocks.begin(), blocks.end(), less))
        return;
    std::stable_sort(blocks.begin(), blocks.end(), less);
    scratch.clear();
    for (const auto& [first, past] : blocks)
        std::move(rows.begin() + first, rows.begin() + past, std::back_inserter(scratch));
    std::move(scratch.begin(), scratch.end(), rows.begin() + begin);
}

} // namespace

void CReportGridCore::ApplyRowsComparison()
{
    if (!m_rowsComparison || m_rows.size() < 2)
        return;
    std::vector<CReportRow> scratch;
    SortSiblings(m_rows, 0, int(m_rows.size()), m_rowsComparison, scratch);
    RenumberRows();
}

void CReportGridCore::RenumberRows()
{
    std::vector<int> openGroups;
    int counter = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        CReportRow& row = m_rows[i];
        while (!openGroups.empty() && m_rows[openGroups.back()].level >= row.level) {
            m_rows[openGroups.back()].end = int(i);
            openGroups.pop_back();
        }
        if (row.IsGroupRow()) {
            row.firstRecord = nullptr;
            openGroups.push_back(int(i));
            counter = 0;
            continue;
        }
        for (int group : openGroups)
            if (!m_rows[group].firstRecord)
                m_rows[group].firstRecord = row.record;
        row.number = ++counter;
    }
    for (int group : openGroups)
        m_rows[group].end = int(m_rows.size());
}

void CReportGridCore::Populate()
{
    PopulateRows(false);
}

void CReportGridCore::PopulateAppended()
{
    PopulateRows(true);
}

void CReportGridCore::ForgetPopulatedOrder()
{
    m_populatedOrderKept = false;
    m_sortedVisible.clear();
    m_populatedRecords = 0;
}

void CReportGridCore::PopulateRows(bool appendedOnly)
{
    // Selection and focus follow their records across the rebuild.
    std::unordered_set<const CDReportRecordBase*> selected;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_selected[i] && m_rows[i].record)
            selected.insert(m_rows[i].record);
    const CDReportRecordBase* focused = m_focusedRow >= 0 ? m_rows[m_focusedRow].record : nullptr;

    PopulateInputs inputs{m_sortOrder, m_groupOrder, m_filterText, m_filterMode, m_previewMode, {}};
    for (const auto& column : m_columns)
        if ((column->IsVisible() || column->IsSearchedWhenHidden()) && column->IsFiltrable())
            inputs.searchedItems.push_back(column->GetItemIndex());
    const std::vector<std::wstring> keywords = SplitFilterKeywords(m_filterText);
    const bool merge = appendedOnly && m_populatedOrderKept && inputs == m_populatedInputs &&
                       m_populatedRecords <= m_records.size();

    std::vector<CDReportRecordBase*> visible;
    visible.reserve(m_records.size() - (merge ? m_populatedRecords : 0));
    for (size_t i = merge ? m_populatedRecords : 0; i < m_records.size(); ++i)
        if (PassesFilter(*m_records[i], keywords, inputs.searchedItems))
            visible.push_back(m_records[i].get());
    SortRecords(visible);
    if (merge)
        m_sortedVisible =
            MergeSorted(m_sortedVisible, visible, SortKeyList(m_groupOrder, m_sortOrder));
    else
        m_sortedVisible = std::move(visible);
    m_populatedInputs = std::move(inputs);
    m_populatedRecords = m_records.size();
    m_populatedOrderKept = true;
    if (GroupColumns() != m_collapsedFor) {
        m_collapsedGroups.clear();
        m_collapsedFor = GroupColumns();
    }
    BuildRows(m_sortedVisible);
    ApplyRowsComparison();
    RebuildDisplayedRows();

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
    // What a collapsed group hides is neither selected nor focused.
    if (m_displayed.size() != m_rows.size()) {
        std::vector<char> shown(m_rows.size(), 0);
        for (int row : m_displayed)
            shown[row] = 1;
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (!shown[i])
                m_selected[i] = 0;
        if (m_focusedRow >= 0 && !shown[m_focusedRow])
            m_focusedRow = -1;
    }
}

std::vector<const CXTPReportColumn*> CReportGridCore::GroupColumns() const
{
    std::vector<const CXTPReportColumn*> columns;
    for (const ReportOrderEntry& entry : m_groupOrder)
        columns.push_back(entry.column);
    return columns;
}

void CReportGridCore::RebuildDisplayedRows()
{
    m_displayed.clear();
    m_displayed.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_displayed.push_back(int(i));
        if (m_rows[i].IsGroupRow() && !m_rows[i].expanded)
            i = size_t(m_rows[i].end) - 1;
    }
}

int CReportGridCore::DisplayPosition(int row) const
{
    auto found = std::lower_bound(m_displayed.begin(), m_displayed.end(), row);
    return found != m_displayed.end() && *found == row ? int(found - m_displayed.begin()) : -1;
}

std::wstring CReportGridCore::GroupPath(int row) const
{
    std::vector<const std::wstring*> captions(size_t(m_rows[row].level) + 1);
    captions.back() = &m_rows[row].groupCaption;
    int wanted = m_rows[row].level - 1;
    for (int i = row - 1; i >= 0 && wanted >= 0; --i) {
        if (m_rows[i].IsGroupRow() && m_rows[i].level == wanted)
            captions[size_t(wanted--)] = &m_rows[i].groupCaption;
    }
    std::wstring path;
    for (const std::wstring* caption : captions)
        path += *caption + L'\x1f';
    return path;
}

bool CReportGridCore::SetGroupExpanded(int row, bool expanded)
{
    if (row < 0 || row >= int(m_rows.size()) || !m_rows[row].IsGroupRow() ||
        m_rows[row].expanded == expanded)
        return false;
    m_rows[row].expanded = expanded;
    if (expanded)
        m_collapsedGroups.erase(GroupPath(row));
    else
        m_collapsedGroups.insert(GroupPath(row));
    RebuildDisplayedRows();
    if (!expanded) {
        const auto hiddenBegin = m_selected.begin() + row + 1;
        const auto hiddenEnd = m_selected.begin() + m_rows[row].end;
        if (std::find(hiddenBegin, hiddenEnd, 1) != hiddenEnd) {
            std::fill(hiddenBegin, hiddenEnd, 0);
            m_selected[row] = 1;
        }
        if (m_focusedRow > row && m_focusedRow < m_rows[row].end)
            m_focusedRow = row;
    }
    return true;
}

void CReportGridCore::SetAllGroupsExpanded(bool expanded)
{
    m_collapsedGroups.clear();
    std::vector<std::wstring> paths(m_groupOrder.size()); // of the open group per level
    for (CReportRow& row : m_rows) {
        if (!row.IsGroupRow())
            continue;
        row.expanded = expanded;
        if (expanded)
            continue;
        const size_t level = size_t(row.level);
        paths[level] = (level > 0 ? paths[level - 1] : std::wstring()) + row.groupCaption + L'\x1f';
        m_collapsedGroups.insert(paths[level]);
    }
    RebuildDisplayedRows();
    if (expanded)
        return;
    // Only the top-level group rows remain: selection and focus move up to them.
    int topGroup = -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].IsGroupRow() && m_rows[i].level == 0) {
            topGroup = int(i);
            continue;
        }
        if (topGroup < 0)
            continue;
        if (m_selected[i]) {
            m_selected[i] = 0;
            m_selected[topGroup] = 1;
        }
        if (m_focusedRow == int(i))
            m_focusedRow = topGroup;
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
    for (auto it = std::lower_bound(m_displayed.begin(), m_displayed.end(), first);
         it != m_displayed.end() && *it <= last; ++it)
        m_selected[*it] = 1;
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
