#pragma once

// CPackageReportView: the package list's view. Its worker reads each row of
// the list's SELECT into a PackageBatchRecord; the UI thread turns each into
// a CPackageReportRecord keyed by the package id. Columns from
// kPackageListColumns, saved layout 3.

#include "db/PackageBatchRecord.h"
#include "ui/DReportDBViewBase.h"

#include <string>

/// A package row on its way from the worker to the UI thread.
struct PackageListRowData : CDReportRowData {
    PackageBatchRecord package;
};

class CPackageReportView : public CDReportDBViewBase {
public:
    /// Sets the "包裹备注" of every ticked package shown, from the last row to
    /// the first; a cell changes only once its row was written. The number
    /// of writes that failed.
    int ReplacePackageMemo(const std::wstring& memo);
    /// As ReplacePackageMemo, with each cell's text followed by `text`.
    int AppendPackageMemo(const std::wstring& text);

protected:
    void CreateColumns(int first) override;
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;

private:
    int WriteTickedMemos(bool append, const std::wstring& text);
};
