#pragma once

// A small list database and a list view over it for the loader, frame and
// refresh tests: table t(tid, name), one record per row keyed by tid.

#include "common/TextConversion.h"
#include "db/SQLite3DBEx.h"
#include "tests/support/ReportTestRecords.h"
#include "tests/support/TestData.h"
#include "ui/DReportDBViewBase.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include <wx/gauge.h>

namespace daxtest {

/// A plaintext database file with table t of `rows` trades t0, t1, ...
class ListDatabase {
public:
    ListDatabase() : m_folder(MakeTempDir("listview"))
    {
        m_db.open((m_folder / "list.db").string().c_str());
        m_db.ExecDML("create table t(tid text primary key, name text)");
    }
    ~ListDatabase()
    {
        m_db.close();
        std::filesystem::remove_all(m_folder);
    }
    void Fill(int rows)
    {
        m_db.ExecDML("begin");
        for (int i = 0; i < rows; ++i)
            m_db.ExecDMLWide(L"insert into t values('t" + std::to_wstring(i) + L"', '收件人" +
                             std::to_wstring(i) + L"')");
        m_db.ExecDML("commit");
    }
    CSQLite3DBEx& Db() { return m_db; }

private:
    std::filesystem::path m_folder;
    CSQLite3DBEx m_db;
};

/// Row of the test list: the selected columns and an optional third one,
/// the tag that tells which statement produced the row.
struct KeyedRow : CDReportRowData {
    std::wstring tid, name, tag;
};

/// A list view with columns 订单号 and 收件人 that notes what it sees:
/// `shownBefore[i]` is the number of rows on screen when row i arrives.
class KeyedListView : public CDReportDBViewBase {
public:
    ~KeyedListView() override { StopLoader(); }

    std::vector<size_t> shownBefore;
    std::vector<bool> barShownAt;
    std::function<void(size_t index)> afterRow; ///< UI thread, after row `index` was added
    std::atomic<int> rowsRead{0};
    std::atomic<int> throwAtRow{-1}; ///< ReadRow fails on this row (0-based)
    std::vector<std::vector<std::wstring>> tickedWhenPutBack; ///< at each TicksPutBack

    std::set<std::wstring> TagsRead()
    {
        std::lock_guard<std::mutex> lock(m_tagLock);
        return m_tags;
    }
    size_t ShownRows() const { return GetReportCtrl().GetCore().GetRows().size(); }
    /// ReadRow keeps no state of its own but thread-safe counters: it may run on several threads.
    void UseRowThreads(int threads) { SetRowThreads(threads); }
    std::vector<std::wstring> Ticked() const
    {
        std::vector<std::wstring> keys;
        GetReportCtrl().GetCheckedRecordKeys(keys);
        return keys;
    }

protected:
    void CreateColumns(int first) override
    {
        GetReportCtrl().AddColumn(std::make_unique<CDReportColumn>(first, L"订单号", 100));
        GetReportCtrl().AddColumn(std::make_unique<CDReportColumn>(first + 1, L"收件人", 100));
    }
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override
    {
        if (rowsRead.load() == throwAtRow.load()) {
            throwAtRow = -1;
            throw std::runtime_error("unreadable row");
        }
        auto row = std::make_unique<KeyedRow>();
        row->tid = Utf8ToWide(table.getStringField(0));
        row->name = Utf8ToWide(table.getStringField(1));
        if (table.numFields() > 2) {
            row->tag = Utf8ToWide(table.getStringField(2));
            std::lock_guard<std::mutex> lock(m_tagLock);
            m_tags.insert(row->tag);
        }
        ++rowsRead;
        return row;
    }
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> data) override
    {
        auto& row = static_cast<KeyedRow&>(*data);
        shownBefore.push_back(ShownRows());
        barShownAt.push_back(GetProgressBar()->IsShown());
        GetReportCtrl().AddRecord(
            std::make_unique<TextRecord>(row.tid, std::vector<std::wstring>{row.tid, row.name}));
        if (afterRow)
            afterRow(shownBefore.size() - 1);
    }
    void TicksPutBack() override { tickedWhenPutBack.push_back(Ticked()); }

private:
    std::mutex m_tagLock;
    std::set<std::wstring> m_tags;
};

/// The row numbers (1-based) after which the grid was populated: the rows
/// on screen grew when the next row arrived, or at the end.
inline std::vector<size_t> PopulatePoints(const KeyedListView& view)
{
    std::vector<size_t> points;
    for (size_t i = 1; i < view.shownBefore.size(); ++i)
        if (view.shownBefore[i] != view.shownBefore[i - 1])
            points.push_back(view.shownBefore[i]);
    if (view.ShownRows() != (view.shownBefore.empty() ? 0 : view.shownBefore.back()))
        points.push_back(view.ShownRows());
    return points;
}

} // namespace daxtest
