#pragma once

// CPackageReportView: the package list's view. Its worker reads each row of
// the list's SELECT into a PackageBatchRecord; the UI thread turns each into
// a CPackageReportRecord keyed by the package id. Columns from
// kPackageListColumns, saved layout 3. The memo edits write their rows on a
// thread of the view's own, as one transaction, and change the cells on the
// UI thread once it ended; the view joins that thread before it goes.

#include "db/PackageBatchRecord.h"
#include "packages/PackageCommands.h"
#include "ui/DReportDBViewBase.h"
#include "ui/WindowCall.h"

#include <functional>
#include <string>
#include <thread>

/// A package row on its way from the worker to the UI thread.
struct PackageListRowData : CDReportRowData {
    PackageBatchRecord package;
};

class CPackageReportView : public CDReportDBViewBase {
public:
    /// Gets the number of memos that were not stored, on the UI thread.
    using MemoDone = std::function<void(int failed)>;

    CPackageReportView();
    ~CPackageReportView() override;
    bool Destroy() override;

    /// Sets the "包裹备注" of every ticked package shown, from the last row to
    /// the first, and returns at once; a cell changes only once its row was
    /// stored, then `done` runs (at once, with 0, when nothing is ticked).
    /// Not while IsWritingMemos.
    void ReplacePackageMemo(const std::wstring& memo, MemoDone done = {});
    /// As ReplacePackageMemo, with each cell's text followed by `text`.
    void AppendPackageMemo(const std::wstring& text, MemoDone done = {});
    /// True from a memo edit's start until its cells changed.
    bool IsWritingMemos() const { return m_writingMemos; }

protected:
    void CreateColumns(int first) override;
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;

private:
    void WriteTickedMemos(bool append, const std::wstring& text, MemoDone done);
    void ShowStoredMemos(const std::vector<PackageMemoWrite>& writes,
                         const std::vector<bool>& stored, const MemoDone& done);
    void JoinMemoWriter();

    WindowLinkPtr m_memoLink;
    std::thread m_memoWriter;
    bool m_writingMemos = false;
};
