// Populating a grid that has only gained records since its last populate:
// the rows of the new records are placed among the rows already built, so a
// list populated in growing batches while it loads pays for each batch and
// one pass over the rows, not for regrouping, re-sorting and re-captioning
// every record each time. The rows are the ones a full populate builds.
//
// Groups are the runs of equal group keys in the sort order, so a new
// record's groups follow from the shown records on either side of it there;
// within each parent the rows stay in the order of the rows comparison (the
// sort order where there is none), a heading placed by its first row.

#include "common/ReportGridCore.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

// A row being placed: an old row (with the rows beneath it), a record added
// since the last populate, or a group row made for added records.
struct Node {
    enum Kind : unsigned char { OldRow, AddedRecord, NewGroup } kind;
    int index; // old row index (-1: the top), added record, new group
};

struct NewGroup {
    CReportRow row;
    std::vector<Node> children;
};

// The children of an old group row (or of the top) once anything changes
// among them: rows put in, and old children whose place must be found again.
struct ParentEdit {
    std::vector<Node> inserted;
    std::vector<int> moved;
    std::vector<Node> children; // in their new order
};

} // namespace

class CReportGridCore::AppendedRows {
public:
    AppendedRows(CReportGridCore& grid, const std::vector<CDReportRecordBase*>& shown,
                 const std::vector<CDReportRecordBase*>& added)
        : m_grid(grid), m_rows(grid.m_rows), m_shown(shown), m_added(added),
          m_levels(int(grid.m_groupOrder.size())), m_sortKeys(grid.SortKeyList()),
          m_addedRows(added.size())
    {
    }

    /// Finds the groups of the added records; false when the shown records
    /// around a gap do not group as the records put into it say they must.
    bool Plan(const std::vector<size_t>& gaps)
    {
        for (size_t first = 0; first < m_added.size();) {
            size_t past = first + 1;
            while (past < m_added.size() && gaps[past] == gaps[first])
                ++past;
            if (!PlanGap(gaps[first], first, past))
                return false;
            first = past;
        }
        return true;
    }

    /// Orders the children of every group that changed, the deepest first,
    /// since a heading is placed by its first row.
    void Place()
    {
        for (const auto& [row, record] : m_captionRecords) {
            CReportRow& group = m_rows[size_t(row)];
            group.captionRecord = record;
            std::wstring caption = GroupCaption(*record, group.level);
            if (caption != group.groupCaption) {
                group.groupCaption = std::move(caption);
                m_renamed.insert(row);
            }
            // Among rows the comparison finds equal the sort order decides.
            if (m_grid.m_rowsComparison)
                Move(row);
        }
        for (int level = m_levels - 1; level >= 0; --level)
            for (NewGroup& group : m_newGroups) {
                if (group.row.level != level)
                    continue;
                std::stable_sort(group.children.begin(), group.children.end(),
                                 [this](const Node& a, const Node& b) { return Less(a, b); });
                group.row.firstRecord = FirstRecord(group.children.front());
            }
        for (int level = m_levels - 1; level >= -1; --level) {
            std::vector<int> parents;
            for (const auto& [row, edit] : m_edits)
                if (LevelOf(row) == level)
                    parents.push_back(row);
            for (int row : parents)
                PlaceChildren(row);
        }
    }

    /// Builds the new row list: untouched blocks are moved over whole.
    void Emit()
    {
        // The rows are built into the grid's spare list, which keeps its
        // memory between populates.
        std::vector<CReportRow>& rows = m_grid.m_spareRows;
        rows.clear();
        rows.reserve(m_rows.size() + m_added.size() + m_newGroups.size());
        m_out = &rows;
        m_oldToNew.assign(m_rows.size(), -1);
        m_addedToRow.assign(m_added.size(), -1);
        m_collapsing = !m_grid.m_collapsedGroups.empty();
        EmitChildren(-1, false, std::wstring());
        m_rows.swap(rows);

        std::vector<int>& rowOfRecord = m_grid.m_rowOfRecord;
        for (int& row : rowOfRecord)
            if (row >= 0)
                row = m_oldToNew[size_t(row)];
        rowOfRecord.resize(m_grid.m_records.size(), -1);
        for (size_t i = 0; i < m_added.size(); ++i)
            rowOfRecord[size_t(m_added[i]->m_recordIndex)] = m_addedToRow[i];
    }

private:
    const CXTPReportRecordItem* GroupItem(const CDReportRecordBase& record, int level) const
    {
        return record.GetItem(m_grid.m_groupOrder[size_t(level)].column->GetItemIndex());
    }

    std::wstring GroupCaption(const CDReportRecordBase& record, int level) const
    {
        const CXTPReportRecordItem* item = GroupItem(record, level);
        return item ? item->GetGroupCaption() : std::wstring();
    }

    // What the rows are grouped by at one level: the identity, else the caption.
    struct GroupKey {
        const std::wstring* identity = nullptr;
        std::wstring caption;
        const std::wstring& Text() const { return identity ? *identity : caption; }
    };

    std::vector<GroupKey> GroupKeys(const CDReportRecordBase& record) const
    {
        std::vector<GroupKey> keys(static_cast<size_t>(m_levels));
        for (int level = 0; level < m_levels; ++level) {
            const CXTPReportRecordItem* item = GroupItem(record, level);
            GroupKey& key = keys[size_t(level)];
            if (item && !(key.identity = item->GetGroupIdentity()))
                key.caption = item->GetGroupCaption();
        }
        return keys;
    }

    // The first level whose key differs (the level count when none does).
    int ChangedLevel(const std::vector<GroupKey>& a, const std::vector<GroupKey>& b) const
    {
        for (int level = 0; level < m_levels; ++level)
            if (a[size_t(level)].Text() != b[size_t(level)].Text())
                return level;
        return m_levels;
    }

    // A shown record's group row of the level (-1 gives the top, -1).
    int Ancestor(const CDReportRecordBase& record, int level) const
    {
        int row = m_grid.m_rowOfRecord[size_t(record.m_recordIndex)];
        while (row >= 0 && m_rows[size_t(row)].level > level)
            row = m_grid.m_parentRow[size_t(row)];
        return row;
    }

    int LevelOf(int row) const { return row < 0 ? -1 : m_rows[size_t(row)].level; }

    // The added records of one gap of the shown ones: between the record
    // shown before it (if any) and the one after it (if any).
    bool PlanGap(size_t gap, size_t first, size_t past)
    {
        const CDReportRecordBase* before = gap > 0 ? m_shown[gap - 1] : nullptr;
        const CDReportRecordBase* after = gap < m_shown.size() ? m_shown[gap] : nullptr;
        const size_t count = past - first;
        std::vector<std::vector<GroupKey>> keys;
        keys.reserve(count);
        for (size_t i = first; i < past; ++i)
            keys.push_back(GroupKeys(*m_added[i]));
        // changes[i]: the first level at which added record i leaves the
        // groups of the record before it in the sort order (the shown one
        // before the gap for the first); changes[count]: where the shown
        // record after the gap leaves the last added one's.
        std::vector<int> changes(count + 1, 0);
        std::vector<GroupKey> beforeKeys;
        std::vector<GroupKey> afterKeys;
        if (before) {
            beforeKeys = GroupKeys(*before);
            changes[0] = ChangedLevel(beforeKeys, keys[0]);
        }
        for (size_t i = 1; i < count; ++i)
            changes[i] = ChangedLevel(keys[i - 1], keys[i]);
        if (after) {
            afterKeys = GroupKeys(*after);
            changes[count] = ChangedLevel(keys[count - 1], afterKeys);
        }
        // The two shown records shared their groups down to the level where
        // their keys differ; the records between them must end those groups
        // at that very level, or the old groups do not stand as built.
        if (before && after &&
            *std::min_element(changes.begin(), changes.end()) !=
                ChangedLevel(beforeKeys, afterKeys))
            return false;

        // Levels each added record shares with the shown record after the gap.
        std::vector<int> sharedAfter(count, 0);
        if (after) {
            int shared = m_levels;
            for (size_t i = count; i-- > 0;) {
                shared = std::min(shared, changes[i + 1]);
                sharedAfter[i] = shared;
            }
        }
        std::vector<int> open(static_cast<size_t>(m_levels),
                              -1); // the previous record's new groups
        int sharedBefore = changes[0];
        for (size_t i = 0; i < count; ++i) {
            const size_t index = first + i;
            CDReportRecordBase* record = m_added[index];
            if (i > 0)
                sharedBefore = std::min(sharedBefore, changes[i]);
            // Below sharedBefore the groups are the record before's; from
            // there to sharedAfter the record after's, which this record now
            // opens; deeper ones are new.
            for (int level = sharedBefore; level < sharedAfter[i]; ++level)
                m_captionRecords.try_emplace(Ancestor(*after, level), record);
            const int top = std::max(sharedBefore, sharedAfter[i]);
            Node parent{Node::OldRow, -1};
            if (top > 0)
                parent.index =
                    sharedBefore >= top ? Ancestor(*before, top - 1) : Ancestor(*after, top - 1);
            std::fill(open.begin(), open.begin() + top, -1);
            for (int level = top; level < m_levels; ++level) {
                int& group = open[size_t(level)];
                if (i == 0 || changes[i] <= level || group < 0) {
                    NewGroup made;
                    made.row.level = level;
                    made.row.firstRecord = record;
                    made.row.captionRecord = record;
                    made.row.groupCaption = GroupCaption(*record, level);
                    group = int(m_newGroups.size());
                    m_newGroups.push_back(std::move(made));
                    AddChild(parent, {Node::NewGroup, group});
                }
                parent = {Node::NewGroup, group};
            }
            m_addedRows[index].record = record;
            m_addedRows[index].level = m_levels;
            AddChild(parent, {Node::AddedRecord, int(index)});
        }
        return true;
    }

    void AddChild(const Node& parent, const Node& child)
    {
        if (parent.kind == Node::NewGroup)
            m_newGroups[size_t(parent.index)].children.push_back(child);
        else
            EditOf(parent.index).inserted.push_back(child);
    }

    // The edit of an old parent row; the rows above it are rebuilt too.
    ParentEdit& EditOf(int row)
    {
        for (int above = row; above >= 0 && m_touched.insert(above).second;)
            above = m_grid.m_parentRow[size_t(above)];
        return m_edits[row];
    }

    // An old child row whose place among its siblings may have changed.
    void Move(int row)
    {
        if (m_moved.insert(row).second)
            EditOf(m_grid.m_parentRow[size_t(row)]).moved.push_back(row);
    }

    const CReportRow& RowOf(const Node& node) const
    {
        switch (node.kind) {
        case Node::OldRow:
            return m_rows[size_t(node.index)];
        case Node::AddedRecord:
            return m_addedRows[size_t(node.index)];
        case Node::NewGroup:
            break;
        }
        return m_newGroups[size_t(node.index)].row;
    }

    CDReportRecordBase* FirstRecord(const Node& node) const
    {
        const CReportRow& row = RowOf(node);
        return row.record ? row.record : row.firstRecord;
    }

    // Where a record stands in the sort order: ties in record order.
    bool SortedBefore(const CDReportRecordBase* a, const CDReportRecordBase* b) const
    {
        if (a == b)
            return false;
        if (ReportRecordLess(*a, *b, m_sortKeys))
            return true;
        if (ReportRecordLess(*b, *a, m_sortKeys))
            return false;
        return a->m_recordIndex < b->m_recordIndex;
    }

    // Sibling order: the rows comparison, then the sort order of the rows'
    // first records in it (a group's runs are in that order).
    bool Less(const Node& a, const Node& b) const
    {
        const CReportRow& rowA = RowOf(a);
        const CReportRow& rowB = RowOf(b);
        if (m_grid.m_rowsComparison)
            if (const int c = m_grid.m_rowsComparison(rowA, rowB))
                return c < 0;
        return SortedBefore(rowA.record ? rowA.record : rowA.captionRecord,
                            rowB.record ? rowB.record : rowB.captionRecord);
    }

    // Merges the rows put in and the moved ones into the children kept in
    // place, which are in order already.
    void PlaceChildren(int parentRow)
    {
        ParentEdit& edit = m_edits[parentRow];
        std::vector<int> moved = edit.moved;
        std::sort(moved.begin(), moved.end());
        std::vector<Node> kept;
        const int end = parentRow < 0 ? int(m_rows.size()) : m_rows[size_t(parentRow)].end;
        for (int child = parentRow + 1; child < end;) {
            if (!std::binary_search(moved.begin(), moved.end(), child))
                kept.push_back({Node::OldRow, child});
            child = m_rows[size_t(child)].IsGroupRow() ? m_rows[size_t(child)].end : child + 1;
        }
        std::vector<Node> placing = edit.inserted;
        for (int row : moved)
            placing.push_back({Node::OldRow, row});
        auto less = [this](const Node& a, const Node& b) { return Less(a, b); };
        std::stable_sort(placing.begin(), placing.end(), less);
        edit.children.reserve(kept.size() + placing.size());
        size_t from = 0;
        for (const Node& node : placing) {
            const size_t at =
                GallopToFirst(from, kept.size(), [&](size_t i) { return Less(node, kept[i]); });
            edit.children.insert(edit.children.end(), kept.begin() + std::ptrdiff_t(from),
                                 kept.begin() + std::ptrdiff_t(at));
            edit.children.push_back(node);
            from = at;
        }
        edit.children.insert(edit.children.end(), kept.begin() + std::ptrdiff_t(from), kept.end());
        if (parentRow < 0 || edit.children.empty())
            return;
        CDReportRecordBase* first = FirstRecord(edit.children.front());
        CReportRow& group = m_rows[size_t(parentRow)];
        if (first != group.firstRecord) {
            group.firstRecord = first;
            if (m_grid.m_rowsComparison)
                Move(parentRow);
        }
    }

    void Take(int row)
    {
        m_oldToNew[size_t(row)] = int(m_out->size());
        m_out->push_back(std::move(m_rows[size_t(row)]));
    }

    // renamed: a group row above changed its caption, so collapsed states
    // beneath are looked up again by their new paths.
    void EmitChildren(int parentRow, bool renamed, const std::wstring& path)
    {
        const auto edit = m_edits.find(parentRow);
        if (edit != m_edits.end()) {
            for (const Node& node : edit->second.children)
                EmitNode(node, renamed, path);
            return;
        }
        const int end = parentRow < 0 ? int(m_rows.size()) : m_rows[size_t(parentRow)].end;
        for (int child = parentRow + 1; child < end;) {
            const int next =
                m_rows[size_t(child)].IsGroupRow() ? m_rows[size_t(child)].end : child + 1;
            EmitNode({Node::OldRow, child}, renamed, path);
            child = next;
        }
    }

    void EmitNode(const Node& node, bool renamed, const std::wstring& path)
    {
        if (node.kind == Node::AddedRecord) {
            m_addedToRow[size_t(node.index)] = int(m_out->size());
            m_out->push_back(std::move(m_addedRows[size_t(node.index)]));
            return;
        }
        if (node.kind == Node::NewGroup) {
            NewGroup& group = m_newGroups[size_t(node.index)];
            const std::wstring own =
                m_collapsing ? path + group.row.groupCaption + L'\x1f' : std::wstring();
            if (m_collapsing)
                group.row.expanded = !m_grid.m_collapsedGroups.count(own);
            m_out->push_back(std::move(group.row));
            for (const Node& child : group.children)
                EmitNode(child, true, own);
            return;
        }
        const int row = node.index;
        CReportRow& old = m_rows[size_t(row)];
        if (!old.IsGroupRow()) {
            Take(row);
            return;
        }
        const bool pathChanged = renamed || m_renamed.count(row);
        if (!m_touched.count(row) && !(m_collapsing && pathChanged)) {
            for (int below = row; below < old.end; ++below)
                Take(below);
            return;
        }
        const std::wstring own = m_collapsing ? path + old.groupCaption + L'\x1f' : std::wstring();
        if (m_collapsing && pathChanged)
            old.expanded = !m_grid.m_collapsedGroups.count(own);
        Take(row);
        EmitChildren(row, pathChanged, own);
    }

    CReportGridCore& m_grid;
    std::vector<CReportRow>& m_rows;
    const std::vector<CDReportRecordBase*>& m_shown;
    const std::vector<CDReportRecordBase*>& m_added;
    const int m_levels;
    const std::vector<ReportSortKey> m_sortKeys;
    std::vector<CReportRow> m_addedRows;
    std::vector<NewGroup> m_newGroups;
    std::map<int, ParentEdit> m_edits; // by old parent row, -1 for the top
    std::unordered_map<int, CDReportRecordBase*> m_captionRecords;
    std::unordered_set<int> m_renamed;
    std::unordered_set<int> m_moved;
    std::unordered_set<int> m_touched; // old group rows with an edit at or beneath them
    std::vector<CReportRow>* m_out = nullptr;
    std::vector<int> m_oldToNew;
    std::vector<int> m_addedToRow;
    bool m_collapsing = false;
};

void CReportGridCore::InsertFlatRows(const std::vector<CDReportRecordBase*>& added,
                                     const std::vector<size_t>& gaps)
{
    // Without grouping or a rows comparison the rows are the sorted records;
    // records added behind every shown one (no sort order) only extend them.
    if (gaps.front() == m_rows.size()) {
        int number = m_rows.empty() ? 0 : m_rows.back().number;
        m_rowOfRecord.resize(m_records.size(), -1);
        for (CDReportRecordBase* record : added) {
            m_rowOfRecord[size_t(record->m_recordIndex)] = int(m_rows.size());
            CReportRow row;
            row.record = record;
            row.number = ++number;
            m_rows.push_back(std::move(row));
            m_parentRow.push_back(-1);
        }
        return;
    }
    std::vector<CReportRow>& rows = m_spareRows;
    rows.clear();
    rows.reserve(m_rows.size() + added.size());
    // Each old row moves down by the records put in before it.
    std::vector<int> oldToNew(m_rows.size());
    std::vector<int> addedRows(added.size());
    size_t from = 0;
    for (size_t i = 0; i <= added.size(); ++i) {
        const size_t to = i < added.size() ? gaps[i] : m_rows.size();
        for (; from < to; ++from) {
            oldToNew[from] = int(rows.size());
            rows.push_back(std::move(m_rows[from]));
        }
        if (i == added.size())
            break;
        addedRows[i] = int(rows.size());
        CReportRow row;
        row.record = added[i];
        rows.push_back(std::move(row));
    }
    m_rows.swap(rows);
    RenumberRows();
    for (int& row : m_rowOfRecord)
        if (row >= 0)
            row = oldToNew[size_t(row)];
    m_rowOfRecord.resize(m_records.size(), -1);
    for (size_t i = 0; i < added.size(); ++i)
        m_rowOfRecord[size_t(added[i]->m_recordIndex)] = addedRows[i];
}

bool CReportGridCore::InsertAppendedRows(const std::vector<CDReportRecordBase*>& shown,
                                         const std::vector<CDReportRecordBase*>& added,
                                         const std::vector<size_t>& gaps)
{
    if (added.empty())
        return true;
    if (m_groupOrder.empty() && !m_rowsComparison) {
        InsertFlatRows(added, gaps);
        return true;
    }
    AppendedRows rows(*this, shown, added);
    if (!rows.Plan(gaps))
        return false;
    rows.Place();
    rows.Emit();
    RenumberRows();
    return true;
}
