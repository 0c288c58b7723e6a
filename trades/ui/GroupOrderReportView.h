#pragma once

// CGroupOrderReportView: the grouped sub-order list's view. Its worker reads
// each row of the list's SELECT into a GroupOrderRow; the UI thread turns
// each into a CGroupOrderReportRecord keyed by the oid. Columns from
// kGroupOrderColumns, saved layout 2; the receiver column 收货信息 is hidden,
// kept out of the field chooser, locked and grouped from the first load, yet
// searched by the keyword filter; the rows follow CompareGroupOrderRows.
// The list is told when a refresh has put its held ticks back.

#include "trades/GroupOrderRow.h"
#include "ui/DReportDBViewBase.h"

#include <functional>

/// A grouped sub-order row on its way from the worker to the UI thread.
struct GroupOrderRowData : CDReportRowData {
    GroupOrderRow row;
};

class CGroupOrderReportView : public CDReportDBViewBase {
public:
    explicit CGroupOrderReportView(std::function<void()> ticksPutBack)
        : m_ticksPutBack(std::move(ticksPutBack))
    {
    }

protected:
    void CreateColumns(int first) override;
    /// Reads the row with ReadGroupOrderRow.
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;
    void TicksPutBack() override { m_ticksPutBack(); }

private:
    std::function<void()> m_ticksPutBack;
};
