#pragma once

// CDReportRecordRow: a list record built whole on a view's worker thread (its
// cells filled from the row read there), on its way to the UI thread, which
// only adds it to the grid. Records are plain data until added, so building
// them off the UI thread keeps a long load from holding the UI thread.

#include "common/ReportRecordBase.h"
#include "ui/DReportCtrlBase.h"
#include "ui/DReportDBViewBase.h"

#include <memory>

/// Row threads of a list whose records are built whole on them.
inline constexpr int kListRowThreads = 3;

struct CDReportRecordRow : CDReportRowData {
    explicit CDReportRecordRow(std::unique_ptr<CDReportRecordBase> finished)
        : record(std::move(finished))
    {
    }
    /// UI thread: adds the record a CDReportRecordRow holds to the grid.
    static void AddTo(CDReportCtrlBase& grid, std::unique_ptr<CDReportRowData> row)
    {
        grid.AddRecord(std::move(static_cast<CDReportRecordRow&>(*row).record));
    }

    std::unique_ptr<CDReportRecordBase> record;
};
