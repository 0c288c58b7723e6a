/*
 * Turns the records and columns it owns into a flat list of rows, with group header rows placed in
 * front of the records they cover. Populate filters and sorts the records, builds the rows and
 * lists the displayed ones; PopulateAppended tries to merge added records into the previous
 * result. Setting a sort order, column order or filter has no effect on existing rows until the
 * next populate. Selection is a flag per row that runs parallel to the row list, while display
 * positions index a separate ascending list that leaves out rows inside collapsed groups. Rows
 * point at records without owning them, so operations that remove or insert records drop the rows
 * and need a populate afterwards.
 */
#include "common/ReportGridCore.h"

#include "common/ReportRecordItemValues.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

// Takes ownership and returns a pointer for further setup. The rows stay as they are, so the
// record has no row until the next Populate or PopulateAppended.
CDReportRecordBase* CReportGridCore::AddRecord(std::unique_ptr<CDReportRecordBase> record)
{
    // The index is the record's position in m_records. PopulateAppended does not renumber when it
    // merges, and IndexRecordRows uses this value as an array index, so it must be right from the
    // start.
    record->m_recordIndex = int(m_records.size());
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

// Footer records live in their own list: they get no record index and take no part in filtering,
// sorting or row building.
CDReportRecordBase* CReportGridCore::AddFooterRecord(std::unique_ptr<CDReportRecordBase> record)
{
    m_footerRecords.push_back(std::move(record));
    return m_footerRecords.back().get();
}

// Collects records in row order. A selected group row stands for the records beneath it at any
// depth, including those hidden by a collapsed group.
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
        // Continue after the group, so that selected rows or subgroups inside it do not add their
        // records a second time. With a group at row 2 and end 6, i becomes 5 and the loop goes on
        // at row 6.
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

// Looks at the whole record list, so checked records that the filter keeps out of the rows are
// removed as well. Returns how many went.
int CReportGridCore::RemoveCheckedRecords()
{
    const size_t before = m_records.size();
    std::erase_if(m_records, [](const std::unique_ptr<CDReportRecordBase>& record) {
        return record->m_tick.IsChecked();
    });
    // The rows may still point at records that were just destroyed, so they have to go before
    // anything reads them.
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

// A position past the end appends. The new record gets no index here: dropping the rows makes the
// next populate a full one, which numbers all records by position.
CDReportRecordBase* CReportGridCore::InsertRecord(size_t position,
                                                  std::unique_ptr<CDReportRecordBase> record)
{
    position = std::min(position, m_records.size());
    CDReportRecordBase* inserted =
        m_records.insert(m_records.begin() + std::ptrdiff_t(position), std::move(record))->get();
    ForgetRows();
    return inserted;
}

// An out-of-range position is ignored and leaves the existing rows usable.
void CReportGridCore::RemoveRecordAt(size_t position)
{
    if (position >= m_records.size())
        return;
    m_records.erase(m_records.begin() + std::ptrdiff_t(position));
    ForgetRows();
}

// Compares addresses without dereferencing the argument, so a pointer that is not held here just
// gives false.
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
    // The display order holds column numbers, that is positions in m_columns. A new column
    // therefore gets the highest number and is shown last.
    m_displayOrder.push_back(int(m_columns.size()) - 1);
    return m_columns.back().get();
}

// Doubles as the range check for other methods: a bad column number gives nullptr.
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
    // Once sorted, a permutation reads 0, 1, 2 and so on. For three columns {2,0,1} passes, while
    // {0,2,2} fails at the second place. The size test further down rejects lists that are too
    // short or too long; a rejected list leaves the old order in place.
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
    // The direction flips only if this column is already the sole sort column. Otherwise it
    // replaces the whole sort order and starts ascending.
    if (m_sortOrder.size() == 1 && m_sortOrder[0].column == column)
        ascending = !m_sortOrder[0].ascending;
    m_sortOrder.assign(1, ReportOrderEntry{column, ascending});
}

// Moves a column in the display order; both arguments are column numbers, not display positions.
// Moving 0 before 2 in {0,1,2} gives {1,0,2}.
void CReportGridCore::MoveColumn(int columnIndex, int beforeColumnIndex)
{
    if (!GetColumn(columnIndex) || columnIndex == beforeColumnIndex)
        return;
    std::vector<int> order = m_displayOrder;
    std::erase(order, columnIndex);
    // Searched after the erase, which shifts the entries. If the target column is not in the
    // order, the search ends at the end and the moved column becomes the last one.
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
        // Rounds the running total instead of each part, so rounding errors cannot pile up.
        // Weights {1,1,1} and total 10 give running totals 3, 7, 10 and thus parts 3, 4, 3.
        // Negative weights count as zero, and if no weight is positive the parts are equal.
        cumulative += sum > 0 ? std::max(weights[i], 0) : 1;
        long long divisor = sum > 0 ? sum : (long long)weights.size();
        int upTo = int((cumulative * total + divisor / 2) / divisor);
        parts[i] = upTo - given;
        given = upTo;
    }
    return parts;
}

} // namespace

// Returns one width per entry of columns, in the same order, without changing the columns.
// Auto-size columns share the space the fixed ones leave, in proportion to their stored widths;
// with auto sizing off, no auto-size column or no client width, the stored widths come back
// unchanged.
std::vector<int> CReportGridCore::ComputeColumnWidths(const std::vector<int>& columns,
                                                      int clientWidth) const
{
    std::vector<int> widths;
    std::vector<size_t> autoPositions;
    std::vector<int> autoWeights;
    int fixed = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const CDReportColumn* column = GetColumn(columns[i]);
        // An unknown column number still gets an entry, of width 0, so that widths stays parallel
        // to columns.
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
    // At least the minimum per auto-size column is handed out, even if the fixed columns fill the
    // client area. The result can then be wider than clientWidth.
    const int free = std::max(clientWidth - fixed, int(autoPositions.size()) * kMinAutoWidth);
    // Columns whose share falls below the minimum take the minimum; the rest
    // share what remains, until every share fits.
    std::vector<char> atMinimum(autoPositions.size(), 0);
    // Each repeated pass has put at least one more column at the minimum, so the loop ends. With
    // 100 free and weights 10 and 190, the first pass gives 5 and 95; the 5 is below 16, so the
    // second pass gives 16 and 84.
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
            // shares has entries just for the columns not yet at the minimum, hence its own index
            // j.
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

// With auto sizing, the width the column gains is taken from the auto-size columns to its right,
// and the width it loses goes to them, so the total stays the same. Widths 100, 60, 40 with the
// first dragged to 130 become 130, 42, 28. In the other cases the column just takes the new width.
// In the auto-sizing case visibleColumns must hold valid column numbers, as their columns are used
// without a null check.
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
    // Start from the widths as laid out, since the stored ones are merely proportions for
    // auto-size columns.
    std::vector<int> widths = ComputeColumnWidths(visibleColumns, clientWidth);
    std::vector<size_t> after;
    std::vector<int> afterWidths;
    int slack = 0;
    for (size_t i = position + 1; i < visibleColumns.size(); ++i) {
        if (!GetColumn(visibleColumns[i])->IsAutoSize())
            continue;
        after.push_back(i);
        afterWidths.push_back(widths[i]);
        // The slack is what the columns to the right can give up together before they reach the
        // minimum; it caps how far this column can grow.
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
    // Store the laid-out widths of all visible columns, not just the changed ones: they are the
    // weights of the next ComputeColumnWidths and must be on the same scale.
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
                                   const std::vector<ReportFilterKeyword>& keywords,
                                   const std::vector<int>& searchedItems)
{
    // The hook runs even when the filter text is empty. A result of 1 rejects the record; any
    // other result leaves the decision to the text filter.
    if (m_filterHook && m_filterHook(record, m_filterText, m_previewMode) == 1)
        return false;
    if (m_filterText.empty())
        return true;
    return RecordMatchesKeywords(record, keywords, searchedItems, m_filterMode, m_previewMode);
}

std::vector<ReportSortKey> CReportGridCore::SortKeyList() const
{
    // Grouping columns first, then the sort columns.
    std::vector<ReportSortKey> keys;
    for (const auto& entry : m_groupOrder)
        keys.push_back({entry.column->GetItemIndex(), entry.ascending, true});
    for (const auto& entry : m_sortOrder)
        keys.push_back({entry.column->GetItemIndex(), entry.ascending, false});
    return keys;
}

// Expects records sorted by the grouping keys first, since a group opens wherever a key differs
// from the previous record's. Keys (A,x), (A,y), (B,y) give the rows A, x, record, y, record, B,
// y, record. The third record reopens y although its key is the same, because the level above it
// changed.
void CReportGridCore::BuildRows(const std::vector<CDReportRecordBase*>& records)
{
    const size_t levels = m_groupOrder.size();
    m_rows.clear();
    m_rows.reserve(records.size() + (levels ? records.size() / 4 : 0));
    // The identity (else the caption) of the open group per level.
    std::vector<std::wstring> current(levels);
    // Indexes rather than pointers, because m_rows can reallocate while groups are open.
    std::vector<int> openGroups; // row index of the open group row per level
    int counter = 0;

    auto closeGroupsFrom = [&](size_t level) {
        // Innermost groups close first. A group's end is one past its last row, so it also spans
        // the subgroups beneath it.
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
            const int index = m_groupOrder[level].column->GetItemIndex();
            // A text kept by the record is its plain item's group caption.
            captions[level].clear();
            if (record->AppendOrdinalText(index, captions[level])) {
                items[level] = nullptr;
                keys[level] = &captions[level];
            } else {
                items[level] = record->GetItem(index);
                keys[level] = items[level] ? items[level]->GetGroupIdentity() : nullptr;
                if (!keys[level]) {
                    captions[level] =
                        items[level] ? items[level]->GetGroupCaption() : std::wstring();
                    keys[level] = &captions[level];
                }
            }
            if (level < changed && *keys[level] != current[level])
                changed = level;
        }
        if (changed < levels) {
            closeGroupsFrom(changed);
            for (size_t level = changed; level < levels; ++level) {
                CReportRow group;
                group.level = int(level);
                // If the key is not the caption, it is the identity supplied by the item, so the
                // item cannot be null here. Its caption is fetched only now, when a header row
                // needs it.
                group.groupCaption = keys[level] == &captions[level]
                                         ? captions[level]
                                         : items[level]->GetGroupCaption();
                current[level] = *keys[level];
                if (!m_collapsedGroups.empty()) {
                    std::wstring path;
                    // closeGroupsFrom has already run, so openGroups holds just the ancestors of
                    // this group. The path must be put together exactly as in GroupPath and
                    // SetAllGroupsExpanded, with the separator after each caption, or collapsed
                    // groups would come back expanded.
                    for (int open : openGroups)
                        path += m_rows[open].groupCaption + L'\x1f';
                    path += group.groupCaption + L'\x1f';
                    group.expanded = !m_collapsedGroups.count(path);
                }
                group.firstRecord = record;
                group.captionRecord = record;
                openGroups.push_back(int(m_rows.size()));
                m_rows.push_back(std::move(group));
                // Numbering restarts beneath each new group header.
                counter = 0;
            }
        }
        // Each open group counts the record, so an outer group's count includes those of its
        // subgroups.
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
            // Children are sorted before their group is compared, because the group's firstRecord
            // depends on which child ends up first. A group has at least one row beneath it, so
            // the row at i + 1 exists.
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
    // Stable, so siblings the comparison calls equal keep the order given by the sort keys.
    std::stable_sort(blocks.begin(), blocks.end(), less);
    scratch.clear();
    // The blocks cover [begin, end) without gaps, so the scratch rows fill exactly that range when
    // moved back. The recursive calls are finished by now, which lets all depths share one scratch
    // buffer.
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
}

// Works out ends, parents, counts, first records and numbers anew from nothing but the row order
// and levels, so it is valid after blocks have moved.
void CReportGridCore::RenumberRows()
{
    m_parentRow.assign(m_rows.size(), -1);
    std::vector<int> openGroups;
    int counter = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        CReportRow& row = m_rows[i];
        // A group ends at the next group of the same or an outer level. Record rows have a level
        // deeper than any group, so they close none.
        while (!openGroups.empty() && m_rows[openGroups.back()].level >= row.level) {
            m_rows[openGroups.back()].end = int(i);
            openGroups.pop_back();
        }
        if (!openGroups.empty())
            m_parentRow[i] = openGroups.back();
        if (row.IsGroupRow()) {
            // Cleared here and set again by the first record row found beneath the group.
            row.firstRecord = nullptr;
            row.recordCount = 0;
            openGroups.push_back(int(i));
            counter = 0;
            continue;
        }
        for (int group : openGroups) {
            CReportRow& groupRow = m_rows[group];
            if (!groupRow.firstRecord)
                groupRow.firstRecord = row.record;
            ++groupRow.recordCount;
        }
        row.number = ++counter;
    }
    for (int group : openGroups)
        m_rows[group].end = int(m_rows.size());
}

// Maps a record's index to its row, with -1 for records the filter left out. Relies on
// m_recordIndex matching the position in m_records.
void CReportGridCore::IndexRecordRows()
{
    m_rowOfRecord.assign(m_records.size(), -1);
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (const CDReportRecordBase* record = m_rows[i].record)
            m_rowOfRecord[size_t(record->m_recordIndex)] = int(i);
}

void CReportGridCore::Populate()
{
    PopulateRows(false);
}

// Asks for the cheaper update after AddRecord. PopulateRows falls back to a full populate if the
// earlier order was dropped or the sorting, grouping or filter inputs differ.
void CReportGridCore::PopulateAppended()
{
    PopulateRows(true);
}

// Drops what a merging populate builds on, which makes the next one full. Needed whenever existing
// records are removed or change position.
void CReportGridCore::ForgetPopulatedOrder()
{
    m_populatedOrderKept = false;
    m_sortedVisible.Clear();
    m_populatedRecords = 0;
    m_rowOfRecord.clear();
    m_parentRow.clear();
    m_spareRows.clear();
}

// Filters and sorts all records or just the added ones, produces the rows, then restores selection
// and focus. m_selected must have an entry for each existing row on entry.
void CReportGridCore::PopulateRows(bool appendedOnly)
{
    // Selection and focus follow their records across the rebuild.
    std::unordered_set<const CDReportRecordBase*> selected;
    // Group rows carry no record, so their own selection does not survive a rebuild.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_selected[i] && m_rows[i].record)
            selected.insert(m_rows[i].record);
    const CDReportRecordBase* focused = m_focusedRow >= 0 ? m_rows[m_focusedRow].record : nullptr;

    PopulateInputs inputs{m_sortOrder, m_groupOrder, m_filterText, m_filterMode, m_previewMode, {}};
    for (const auto& column : m_columns)
        if ((column->IsVisible() || column->IsSearchedWhenHidden()) && column->IsFiltrable())
            inputs.searchedItems.push_back(column->GetItemIndex());
    const std::vector<ReportFilterKeyword> keywords = MakeFilterKeywords(m_filterText);
    // Merging is valid only if the kept result came from the same inputs; otherwise earlier
    // records could be misplaced or wrongly filtered.
    const bool merge = appendedOnly && m_populatedOrderKept && inputs == m_populatedInputs &&
                       m_populatedRecords <= m_records.size();

    // A full populate numbers the records by position: ties sort in that order.
    if (!merge)
        for (size_t i = 0; i < m_records.size(); ++i)
            m_records[i]->m_recordIndex = int(i);
    std::vector<CDReportRecordBase*> visible;
    visible.reserve(m_records.size() - (merge ? m_populatedRecords : 0));
    const size_t firstNew = merge ? m_populatedRecords : 0;
    for (size_t i = firstNew; i < m_records.size(); ++i) {
        if (PassesFilter(*m_records[i], keywords, inputs.searchedItems))
            visible.push_back(m_records[i].get());
        // The filter read every searched cell: a long list must not make
        // every item of every record at once.
        m_records[i]->ReleaseCellItems();
    }
    SortReportRecords(visible, SortKeyList());
    bool rowsPlaced = false;
    // Flat rows that only grew at their end: the rows before keep their
    // places, display positions, selection and focus.
    bool extendedOnly = false;
    const size_t rowsBefore = m_rows.size();
    if (merge) {
        const bool flat = m_groupOrder.empty() && !m_rowsComparison;
        std::vector<size_t> gaps;
        std::vector<CDReportRecordBase*> shown;
        m_sortedVisible.Merge(visible, flat ? nullptr : &shown, gaps);
        // True if the added records all land after the old last row, and the displayed and
        // selected lists still match the old row count. A comparison or grouping could move
        // earlier rows, so both rule it out.
        extendedOnly = flat && (gaps.empty() || gaps.front() == rowsBefore) &&
                       m_displayed.size() == rowsBefore && m_selected.size() == rowsBefore;
        rowsPlaced = InsertAppendedRows(shown, visible, gaps);
    } else {
        m_sortedVisible.Assign(std::move(visible), SortKeyList());
    }
    m_populatedInputs = std::move(inputs);
    m_populatedRecords = m_records.size();
    m_populatedOrderKept = true;
    // Collapsed paths consist of captions from the grouping columns, so they mean nothing once
    // those columns change. Reversing a direction keeps them. This has to precede BuildRows, which
    // reads them.
    if (GroupColumns() != m_collapsedFor) {
        m_collapsedGroups.clear();
        m_collapsedFor = GroupColumns();
    }
    // The order matters: the comparison moves rows and leaves group ends stale, RenumberRows
    // repairs them, and the record index needs the final places.
    if (!rowsPlaced) {
        BuildRows(m_sortedVisible.Records());
        ApplyRowsComparison();
        RenumberRows();
        IndexRecordRows();
    }
    if (extendedOnly) {
        for (size_t i = rowsBefore; i < m_rows.size(); ++i)
            m_displayed.push_back(int(i));
        m_selected.resize(m_rows.size(), 0);
    } else {
        RebuildDisplayedRows();
    }
    // Sorting and grouping are done with the items they read.
    for (size_t i = firstNew; i < m_records.size(); ++i)
        m_records[i]->ReleaseCellItems();
    if (extendedOnly)
        return;

    m_selected.assign(m_rows.size(), 0);
    m_focusedRow = -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const CDReportRecordBase* record = m_rows[i].record;
        if (!record)
            continue;
        if (!selected.empty() && selected.count(record))
            m_selected[i] = 1;
        // focused may be null, but record is not at this point, so nothing matches by accident.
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
        // Jump to the last row of a collapsed group, and the loop increment moves past it. A
        // collapsed group at row 0 with end 4 leaves 0, 4, 5 and so on; subgroups inside it are
        // skipped whatever their own state.
        if (m_rows[i].IsGroupRow() && !m_rows[i].expanded)
            i = size_t(m_rows[i].end) - 1;
    }
}

// Gives -1 for a row that is hidden. The binary search works because m_displayed is built in
// ascending row order.
int CReportGridCore::DisplayPosition(int row) const
{
    auto found = std::lower_bound(m_displayed.begin(), m_displayed.end(), row);
    return found != m_displayed.end() && *found == row ? int(found - m_displayed.begin()) : -1;
}

// The key of a group row in m_collapsedGroups: the captions from the outermost level down to the
// row, each followed by the separator. The row must be a group row.
std::wstring CReportGridCore::GroupPath(int row) const
{
    std::vector<const std::wstring*> captions(size_t(m_rows[row].level) + 1);
    captions.back() = &m_rows[row].groupCaption;
    int wanted = m_rows[row].level - 1;
    // Going upwards, the nearest group of each outer level is the ancestor, as headers stand
    // before the rows they cover.
    for (int i = row - 1; i >= 0 && wanted >= 0; --i) {
        if (m_rows[i].IsGroupRow() && m_rows[i].level == wanted)
            captions[size_t(wanted--)] = &m_rows[i].groupCaption;
    }
    std::wstring path;
    for (const std::wstring* caption : captions)
        path += *caption + L'\x1f';
    return path;
}

// Returns true only if the state changed. The rows stay as they are; just the displayed list, the
// remembered paths and any hidden selection or focus are updated.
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
        // Selection moves up to the group row when something beneath it was selected.
        // GetSelectedRecords then reports the whole group, even if a single row had been selected
        // before.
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
        // A parent header comes before its subgroups, so the path one level up is already the
        // right one. Subgroups are recorded too, and stay collapsed when their parent is opened
        // again.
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

// A row out of range leaves nothing selected.
void CReportGridCore::SelectOnly(int row)
{
    ClearSelection();
    SelectRow(row, true);
}

// Takes row numbers, in either order, and adds to the existing selection. Rows hidden in collapsed
// groups are skipped: with 0, 4 and 5 displayed, the range 5 to 0 selects those three and not 1 to
// 3.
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
    // Any mode other than kTickAll and kTickInvert clears the tick.
    bool ticked =
        mode == kTickAll ? true : (mode == kTickInvert ? !record.m_tick.IsChecked() : false);
    record.m_tick.SetChecked(ticked);
}

} // namespace

void CReportGridCore::CheckAllRows(int mode)
{
    if (!m_tickColumnOn)
        return;
    // Goes through the rows, so records the filter removed keep their ticks, while those in
    // collapsed groups are changed.
    for (const CReportRow& row : m_rows)
        if (row.record)
            ApplyTick(*row.record, mode);
}

void CReportGridCore::CheckSelectedRows(int mode)
{
    if (!m_tickColumnOn)
        return;
    // Mark first, tick later: a record selected itself and also covered by a selected group is
    // then handled once. Inverting it twice would undo the change.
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

// Appends to keys without clearing it and returns the number added. Checked records that have no
// row, such as filtered ones, are left out.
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

// Samples the first ten rows, group rows included in the ten but not counted. A tie or an empty
// grid gives false.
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
