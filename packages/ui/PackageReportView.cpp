/*
 * Turns query rows into list records and carries memo edits to a writer thread and back. An edit
 * gathers the ticked rows into PackageMemoWrite entries, the thread stores them, and
 * ShowStoredMemos returns through m_memoLink to change the cells. The writer never touches
 * m_writingMemos or the records, so neither needs a lock. Each start joins the previous thread, so
 * at most one writer runs.
 */
#include "packages/ui/PackageReportView.h"

#include "packages/PackageCommands.h"
#include "packages/PackageListColumns.h"
#include "packages/PackageListRows.h"
#include "packages/PackageReportRecord.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/ReportColumns.h"
#include "ui/DReportRows.h"

#include <unordered_map>

void CPackageReportView::CreateColumns(int first)
{
    AddReportColumns(GetReportCtrl(), kPackageListColumns.data(), kPackageListColumns.size(), first,
                     kPackageListLayoutId);
}

std::unique_ptr<CDReportRowData> CPackageReportView::ReadRow(CppSQLite3Table& table)
{
    auto row = std::make_unique<PackageListRowData>();
    ReadPackageListRow(table, row->package);
    return row;
}

void CPackageReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    auto record = std::make_unique<CPackageReportRecord>();
    // The unchecked cast holds because ReadRow creates every row as PackageListRowData.
    record->SetFromRow(std::move(static_cast<PackageListRowData&>(*row).package));
    GetReportCtrl().AddRecord(std::move(record));
}

CPackageReportView::CPackageReportView() : m_memoLink(CWindowLink::Create(this)) {}

CPackageReportView::~CPackageReportView()
{
    JoinMemoWriter();
}

bool CPackageReportView::Destroy()
{
    // Joined before the base teardown begins; the thread is then no longer joinable, so the
    // destructor's join does nothing.
    JoinMemoWriter();
    return CDReportDBViewBase::Destroy();
}

void CPackageReportView::JoinMemoWriter()
{
    if (m_memoWriter.joinable())
        m_memoWriter.join();
}

void CPackageReportView::ReplacePackageMemo(const std::wstring& memo, MemoDone done)
{
    WriteTickedMemos(false, memo, std::move(done));
}

void CPackageReportView::AppendPackageMemo(const std::wstring& text, MemoDone done)
{
    WriteTickedMemos(true, text, std::move(done));
}

void CPackageReportView::WriteTickedMemos(bool append, const std::wstring& text, MemoDone done)
{
    CUserDB* db = GetListWindowServices().tradeDB();
    std::vector<PackageMemoWrite> writes;
    const std::vector<CReportRow>& rows = GetReportCtrl().GetCore().GetRows();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // Group rows are skipped first, before their record is looked at.
        if (row->IsGroupRow() || !row->record->m_tick.IsChecked())
            continue;
        const auto& record = static_cast<CPackageReportRecord&>(*row->record);
        // The full new text is built here, so storing and showing need not know which edit it was:
        // cell "A" plus text "B" is written as "AB".
        writes.push_back({record.m_key, append ? record.CellText(kPackageMemoCell) + text : text});
    }
    // Without a database every gathered write counts as failed: three ticked rows report 3.
    if (writes.empty() || db == nullptr) {
        if (done)
            done(static_cast<int>(writes.size()));
        return;
    }
    // The commit of thousands of rows can take longer than a frame; the
    // list stays live meanwhile.
    JoinMemoWriter();
    m_writingMemos = true;
    // The thread captures the link instead of `this`, and a raw `db` that must outlive it.
    // `mutable` lets the captures be moved on into the posted call.
    m_memoWriter = std::thread(
        [link = m_memoLink, db, writes = std::move(writes), done = std::move(done)]() mutable {
            std::vector<bool> stored = UpdatePackageMemos(*db, writes);
            PostToWindow(link, [writes = std::move(writes), stored = std::move(stored),
                                done = std::move(done)](wxWindow& window) {
                static_cast<CPackageReportView&>(window).ShowStoredMemos(writes, stored, done);
            });
        });
}

void CPackageReportView::ShowStoredMemos(const std::vector<PackageMemoWrite>& writes,
                                         const std::vector<bool>& stored, const MemoDone& done)
{
    // Cleared before `done` runs, so `done` can start another edit.
    m_writingMemos = false;
    // The list may have been read again meanwhile: cells are found by key.
    std::unordered_map<std::wstring, CPackageReportRecord*> records;
    for (const auto& record : GetReportCtrl().GetCore().GetRecords())
        records.emplace(record->m_key, static_cast<CPackageReportRecord*>(record.get()));
    int failed = 0;
    for (size_t i = 0; i < writes.size(); ++i) {
        if (!stored[i]) {
            ++failed;
            continue;
        }
        // A package no longer in the list is still stored; it has no cell to change and is not
        // counted as failed.
        const auto found = records.find(writes[i].id);
        if (found != records.end())
            static_cast<CXTPReportRecordItemText*>(found->second->CellItem(kPackageMemoCell))
                ->SetValue(writes[i].memo);
    }
    if (GetReportCtrl().GetRowsWindow())
        GetReportCtrl().GetRowsWindow()->Refresh();
    if (done)
        done(failed);
}
