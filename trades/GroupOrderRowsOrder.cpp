/*
 * Orders the grouped list and sets up its receiver grouping. PrepareGroupOrderGrid puts the
 * receiver column at the front of the grouping and installs the comparison, which the grid then
 * calls for pairs of rows. Records are compared by the sort columns, then by the grouping
 * captions, and finally by their record index.
 */
#include "trades/GroupOrderRowsOrder.h"

#include "trades/GroupOrderColumns.h"

namespace {

int Directed(int c, bool ascending)
{
    return ascending ? c : -c;
}

// underOneHeading: the records are rows beneath the same innermost heading,
// so their grouping items with an identity are equal (the grid grouped them
// by it) and need no comparing.
int CompareRecords(const CReportGridCore& grid, const CDReportRecordBase& a,
                   const CDReportRecordBase& b, bool underOneHeading)
{
    for (const ReportOrderEntry& entry : grid.SortOrder()) {
        const CXTPReportRecordItem* itemA = a.GetItem(entry.column->GetItemIndex());
        const CXTPReportRecordItem* itemB = b.GetItem(entry.column->GetItemIndex());
        if (!itemA || !itemB)
            continue;
        // The result is reduced to 1 or -1 before Directed may negate it, so its size never
        // matters: -5 in a descending column becomes 1.
        if (const int c = itemA->Compare(*itemB))
            return Directed(c < 0 ? -1 : 1, entry.ascending);
    }
    for (const ReportOrderEntry& entry : grid.GroupOrder()) {
        if (!entry.column->IsGroupable())
            continue;
        const CXTPReportRecordItem* itemA = a.GetItem(entry.column->GetItemIndex());
        const CXTPReportRecordItem* itemB = b.GetItem(entry.column->GetItemIndex());
        if (!itemA || !itemB)
            continue;
        if (underOneHeading && itemA->GetGroupIdentity() && itemB->GetGroupIdentity())
            continue;
        if (const int c = itemA->CompareGroupCaption(*itemB))
            return Directed(c < 0 ? -1 : 1, entry.ascending);
    }
    // The record index settles ties, so two different records never compare as equal and their
    // order is repeatable.
    return a.m_recordIndex > b.m_recordIndex ? 1 : -1;
}

} // namespace

int CompareGroupOrderRows(const CReportGridCore& grid, const CReportRow& a, const CReportRow& b)
{
    // Needed because CompareRecords has no equal result and would return -1 for a record against
    // itself, which breaks a sort.
    if (a.record && a.record == b.record)
        return 0;
    if (a.IsGroupRow() && b.IsGroupRow()) {
        // A heading compares like its first row.
        if (!a.firstRecord || !b.firstRecord || a.firstRecord == b.firstRecord)
            return 0;
        return CompareRecords(grid, *a.firstRecord, *b.firstRecord, false);
    }
    if (a.IsGroupRow() != b.IsGroupRow())
        return 0;
    // The grid compares siblings only: record rows beneath every grouping
    // level share their headings.
    const int levels = int(grid.GroupOrder().size());
    // With two grouping levels, only rows at level 2 may skip the identity comparison; headings
    // pass false above because their identities can differ.
    return CompareRecords(grid, *a.record, *b.record,
                          levels > 0 && a.level == levels && b.level == levels);
}

void PrepareGroupOrderGrid(CReportGridCore& grid)
{
    for (int i = 0; i < grid.GetColumnCount(); ++i) {
        CDReportColumn* column = grid.GetColumn(i);
        if (column->m_tag != GroupOrderColumnId::Receiver)
            continue;
        column->SetVisible(false);
        column->SetShownInFieldChooser(false);
        column->SetLocked(true);
        column->SetSearchedWhenHidden(true);
        // The test keeps a repeated call from adding the column twice. Inserting at the front
        // makes the receiver the outermost level.
        if (!grid.IsInGroupOrder(column))
            grid.GroupOrder().insert(grid.GroupOrder().begin(), {column, true});
    }
    // The lambda holds the grid by reference, so the comparison must not be used after the grid is
    // gone.
    grid.SetRowsComparison([&grid](const CReportRow& a, const CReportRow& b) {
        return CompareGroupOrderRows(grid, a, b);
    });
}
