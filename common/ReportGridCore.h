#pragma once

// The GUI-free heart of the report grid: records, columns, sorting, grouping,
// the keyword filter, the row list with its row numbers, selection and ticks.
// Populate() rebuilds the row list from the records; everything the window
// draws is read from the row list, so painting never walks the records.
// Belongs to the UI thread.

#include "common/ReportColumn.h"
#include "common/ReportFilter.h"
#include "common/ReportRecordBase.h"
#include "common/ReportRecordOrder.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

/// One displayed row: a record row or a group row.
struct CReportRow {
    CDReportRecordBase* record = nullptr; ///< null for a group row
    int level = 0;                        ///< group nesting depth of the row
    int number = 0;                       ///< record rows: the row number shown
    int end = 0;                          ///< group rows: index past the last row beneath
    int recordCount = 0;                  ///< group rows: records beneath
    bool expanded = true;                 ///< group rows: the rows beneath are shown
    std::wstring groupCaption;            ///< group rows only
    /// Group rows: the first record beneath, in the order shown.
    CDReportRecordBase* firstRecord = nullptr;
    /// Group rows: the record whose group caption the row shows, the first
    /// beneath in the sort and grouping order.
    CDReportRecordBase* captionRecord = nullptr;
    bool IsGroupRow() const { return record == nullptr; }
};

/// A column of the sort or grouping order.
struct ReportOrderEntry {
    CDReportColumn* column = nullptr;
    bool ascending = true;
    bool operator==(const ReportOrderEntry&) const = default;
};

/// Tick modes of the tick operations.
enum ReportTickMode { kTickNone = 0, kTickAll = 1, kTickInvert = 2 };

class CReportGridCore {
public:
    /// Per-record filter hook: 1 hides the record whatever the keywords say.
    using FilterHook = std::function<int(CDReportRecordBase& record, const std::wstring& filterText,
                                         bool preview)>;

    /// Order of two rows of the same parent (<0, 0, >0), replacing the
    /// built-in order within each group and among the groups of a level;
    /// equal rows keep the order the sort and grouping orders gave them.
    using RowsComparison = std::function<int(const CReportRow& a, const CReportRow& b)>;

    CReportGridCore() = default;
    CReportGridCore(const CReportGridCore&) = delete;
    CReportGridCore& operator=(const CReportGridCore&) = delete;

    // Records (owned; shown after the next Populate).
    CDReportRecordBase* AddRecord(std::unique_ptr<CDReportRecordBase> record);
    void ReserveRecords(size_t count) { m_records.reserve(count); }
    /// Removes every record and row.
    void ResetContent();
    /// Removes the ticked records; the row list (with the selection) goes
    /// with them until the next Populate. Returns how many were removed.
    int RemoveCheckedRecords();
    /// Removes one record (nothing when it is not this grid's); the row list
    /// goes with it until the next Populate. True when it was removed.
    bool RemoveRecord(const CDReportRecordBase* record);
    /// Inserts a record before position (at the end past it); the row list
    /// goes as with RemoveCheckedRecords.
    CDReportRecordBase* InsertRecord(size_t position, std::unique_ptr<CDReportRecordBase> record);
    /// Removes the record at position (nothing past the end); the row list goes too.
    void RemoveRecordAt(size_t position);
    const std::vector<std::unique_ptr<CDReportRecordBase>>& GetRecords() const { return m_records; }

    // Footer rows (owned): records shown under the rows, in the order added,
    // outside sorting, filtering, grouping, selection and ticks. They stay
    // through ResetContent; they show only while the footer is switched on.
    CDReportRecordBase* AddFooterRecord(std::unique_ptr<CDReportRecordBase> record);
    const std::vector<std::unique_ptr<CDReportRecordBase>>& GetFooterRecords() const
    {
        return m_footerRecords;
    }
    void ShowFooterRows(bool show) { m_footerRowsShown = show; }
    bool IsFooterRowsShown() const { return m_footerRowsShown; }

    // Columns, in creation order; the index is the column's number.
    CDReportColumn* AddColumn(std::unique_ptr<CDReportColumn> column);
    int GetColumnCount() const { return int(m_columns.size()); }
    CDReportColumn* GetColumn(int index) const;
    int IndexOfColumn(const CXTPReportColumn* column) const;
    CDReportColumn* FindColumnByItem(int itemIndex) const;
    /// Column numbers in display order (left to right).
    const std::vector<int>& GetDisplayOrder() const { return m_displayOrder; }
    void SetDisplayOrder(std::vector<int> order);
    /// The tick column (marked), or null.
    CDReportColumn* GetTickColumn() const;

    // Sorting and grouping; applied by the next Populate.
    std::vector<ReportOrderEntry>& SortOrder() { return m_sortOrder; }
    const std::vector<ReportOrderEntry>& SortOrder() const { return m_sortOrder; }
    std::vector<ReportOrderEntry>& GroupOrder() { return m_groupOrder; }
    const std::vector<ReportOrderEntry>& GroupOrder() const { return m_groupOrder; }
    bool IsInGroupOrder(const CXTPReportColumn* column) const;
    /// Clicking a header: sort by the column alone, or flip it when it is so already.
    void SortByColumn(CDReportColumn* column);
    /// Moves a column in the display order before another one (-1: to the end).
    void MoveColumn(int columnIndex, int beforeColumnIndex);

    /// Automatic column sizing: the visible columns marked auto-size share the
    /// width the others leave, in proportion to their widths, so the columns
    /// fill the rows area exactly. Off: every column keeps its own width.
    void SetAutoColumnSizing(bool on) { m_autoColumnSizing = on; }
    bool IsAutoColumnSizing() const { return m_autoColumnSizing; }
    /// Display widths of the given columns for a rows area of clientWidth.
    std::vector<int> ComputeColumnWidths(const std::vector<int>& columns, int clientWidth) const;
    /// The user drags a column's border to newWidth. With automatic sizing the
    /// auto-size columns to its right give or take the difference, and every
    /// visible column keeps the width it then shows.
    void ResizeColumn(int columnIndex, int newWidth, const std::vector<int>& visibleColumns,
                      int clientWidth);

    // Filter.
    const std::wstring& GetFilterText() const { return m_filterText; }
    void SetFilterText(std::wstring text) { m_filterText = std::move(text); }
    void SetFilterMode(ReportFilterMode mode) { m_filterMode = mode; }
    ReportFilterMode GetFilterMode() const { return m_filterMode; }
    void SetFilterHook(FilterHook hook) { m_filterHook = std::move(hook); }

    void SetRowsComparison(RowsComparison comparison) { m_rowsComparison = std::move(comparison); }
    bool HasRowsComparison() const { return bool(m_rowsComparison); }

    // View options kept with the layout.
    bool IsPreviewMode() const { return m_previewMode; }
    void SetPreviewMode(bool on) { m_previewMode = on; }
    bool IsGroupBoxVisible() const { return m_groupBoxVisible; }
    void ShowGroupBox(bool show) { m_groupBoxVisible = show; }
    bool IsMultilineView() const { return m_multiline; }
    /// Stores the state and sets or clears word break on every column.
    void SetMultilineView(bool on);

    /// Rebuilds the rows: filter, sort, group, number. Keeps the selection and
    /// the focus on the records that stay visible.
    void Populate();
    /// Populate for a grid that has only gained records since the last
    /// populate: the new records alone are filtered and sorted, then merged
    /// into the order shown and their rows (and new group rows) placed among
    /// the rows already built, so a list populated in growing batches while
    /// it loads does not sort, regroup and re-caption every record each time.
    /// The rows are the ones Populate would build. A change of the sort or grouping order,
    /// the filter or the searched columns, or a removal since the last
    /// populate makes it a full Populate; a record's values changed in place
    /// need a full Populate.
    void PopulateAppended();
    const std::vector<CReportRow>& GetRows() const { return m_rows; }

    // Collapsing group rows. The row list keeps every row; the displayed rows
    // leave out those beneath a collapsed group. Collapsed groups stay
    // collapsed across Populate while the grouping order is unchanged.
    /// Row indexes of the displayed rows, ascending.
    const std::vector<int>& GetDisplayedRows() const { return m_displayed; }
    /// Position of a row among the displayed rows, or -1 when it is hidden.
    int DisplayPosition(int row) const;
    /// Expands or collapses a group row; false when nothing changed. Rows that
    /// disappear lose their selection; a hidden focus moves to the group row.
    bool SetGroupExpanded(int row, bool expanded);
    void ExpandAll() { SetAllGroupsExpanded(true); }
    void CollapseAll() { SetAllGroupsExpanded(false); }

    // Selection and focus (row indexes of the current row list).
    bool IsRowSelected(int row) const;
    void SelectRow(int row, bool selected);
    void SelectOnly(int row);
    /// Selects the displayed rows from first to last (either order).
    void SelectRange(int first, int last);
    void ClearSelection();
    int GetFocusedRow() const { return m_focusedRow; }
    void SetFocusedRow(int row) { m_focusedRow = row >= 0 && row < int(m_rows.size()) ? row : -1; }

    // Ticks.
    void SetTickColumnOn(bool on) { m_tickColumnOn = on; }
    bool IsTickColumnOn() const { return m_tickColumnOn; }
    void CheckAllRows(int mode);
    /// A selected group row applies the mode to every record beneath it; each
    /// record changes once even when it is also selected itself.
    void CheckSelectedRows(int mode);
    /// The records of the selected rows in row order: a selected group row
    /// gives every record beneath it, each record comes once.
    std::vector<CDReportRecordBase*> GetSelectedRecords() const;
    /// Appends the keys of the ticked record rows in row order; returns how many.
    int GetCheckedRecordKeys(std::vector<std::wstring>& keys) const;

    /// Whether more of the first ten rows show their preview than not.
    bool IsPreviewMostlyShown() const;

private:
    void ForgetRows();
    /// What the last populate's filtered, sorted records depend on.
    struct PopulateInputs {
        std::vector<ReportOrderEntry> sortOrder;
        std::vector<ReportOrderEntry> groupOrder;
        std::wstring filterText;
        ReportFilterMode filterMode = ReportFilterMode::AnyKeyword;
        bool previewMode = true;
        std::vector<int> searchedItems;
        bool operator==(const PopulateInputs&) const = default;
    };

    void PopulateRows(bool appendedOnly);
    /// The sorted records of the last populate forget it: a full populate follows.
    void ForgetPopulatedOrder();
    bool PassesFilter(CDReportRecordBase& record, const std::vector<ReportFilterKeyword>& keywords,
                      const std::vector<int>& searchedItems);
    std::vector<ReportSortKey> SortKeyList() const;
    void BuildRows(const std::vector<CDReportRecordBase*>& records);
    /// Re-sorts the siblings of every level with the rows comparison.
    void ApplyRowsComparison();
    /// Recomputes ends, counts, first records, parents and row numbers after rows moved.
    void RenumberRows();
    void IndexRecordRows();
    /// Places the rows of the records added since the last populate (sorted,
    /// with the position in shown, the records sorted before, each goes
    /// before) among the rows already built, as a full populate would have
    /// placed them; false, with the rows untouched, when it cannot tell.
    bool InsertAppendedRows(const std::vector<CDReportRecordBase*>& shown,
                            const std::vector<CDReportRecordBase*>& added,
                            const std::vector<size_t>& gaps);
    /// The same for a grid without grouping or rows comparison.
    void InsertFlatRows(const std::vector<CDReportRecordBase*>& added,
                        const std::vector<size_t>& gaps);
    class AppendedRows;
    void RebuildDisplayedRows();
    void SetAllGroupsExpanded(bool expanded);
    /// Identity of a group row across populates: its captions from the top level down.
    std::wstring GroupPath(int row) const;
    std::vector<const CXTPReportColumn*> GroupColumns() const;

    std::vector<std::unique_ptr<CDReportRecordBase>> m_records;
    std::vector<std::unique_ptr<CDReportRecordBase>> m_footerRecords;
    bool m_footerRowsShown = false;
    std::vector<std::unique_ptr<CDReportColumn>> m_columns;
    std::vector<int> m_displayOrder;
    std::vector<ReportOrderEntry> m_sortOrder;
    std::vector<ReportOrderEntry> m_groupOrder;
    std::wstring m_filterText;
    ReportFilterMode m_filterMode = ReportFilterMode::AnyKeyword;
    FilterHook m_filterHook;
    RowsComparison m_rowsComparison;
    bool m_previewMode = true;
    bool m_groupBoxVisible = false;
    bool m_multiline = false;
    bool m_tickColumnOn = true;
    bool m_autoColumnSizing = false;
    std::vector<CReportRow> m_rows;
    // The last populate's visible records in sort and grouping order (before
    // the rows comparison), the inputs they came from and how many records
    // there were; a populate of appended records merges into them.
    CSortedReportRecords m_sortedVisible;
    PopulateInputs m_populatedInputs;
    size_t m_populatedRecords = 0;
    bool m_populatedOrderKept = false;
    std::vector<int> m_parentRow;        // per row: the group row it is beneath, -1 at the top
    std::vector<int> m_rowOfRecord;      // per record index: its row, -1 when filtered out
    std::vector<CReportRow> m_spareRows; // the row list before the last appended populate
    std::vector<int> m_displayed;
    std::unordered_set<std::wstring> m_collapsedGroups;  // group paths
    std::vector<const CXTPReportColumn*> m_collapsedFor; // the grouping they belong to
    std::vector<char> m_selected;
    int m_focusedRow = -1;
};
