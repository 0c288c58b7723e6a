#pragma once

// CDReportDBViewBase: a list view that loads the result of one SQL statement
// on its own worker thread. The list frame calls LoadRecords; the worker runs
// the newest queued request only (older queued ones are dropped unrun, a
// running one stops at its next row) and reads the result of exactly one
// read-only statement (any other text is refused: an empty list) a table of
// rows at a time. Each table goes to a row thread, which turns each row into
// a value with ReadRow while the worker reads on; the values reach the UI
// thread in the order read, which adds one record per value with
// AddRecordFromRow and populates the grid in growing batches (after rows 51,
// 152, 353, 754, then every 801) and once at the end; each of these
// populates merges the rows added since the one before into the rows shown
// (sorted and grouped as a full populate would), so a large grouped list is
// not regrouped whole at every batch.
// A refresh (keep ticks) ticks again the records whose keys were ticked.
// A large result whose statement yields nothing before it has collected all
// its rows (a page of a hundred thousand keys) may come with a head
// statement giving its first rows in the same order quickly: those are read
// and shown first, then the statement's own first rows are checked against
// them and left out, and from the first that differs (the data changed in
// between) the shown rows give way to the statement's, so the list ends
// with exactly the statement's rows in its order.
//
// Threads: LoadRecords, AddRecordFromRow and everything touching the grid
// run on the UI thread; ReadRow runs on the load's row thread, one row at a
// time in the order read, or on several row threads at once
// (SetRowThreads). A list may build its whole record there, leaving the UI
// thread only the adding. Rows cross through a queue with a doorbell and are
// added in time slices, so the UI thread stays responsive however large the
// result. Because nothing waits for each row, ReadRow hands over a value of
// its own (not a member of the view).
//
// Lifetime: the view stops and joins its worker when it is destroyed (Destroy,
// the frame's destructor, or here); the worker ends a load's row threads
// before it takes the next request. A subclass whose ReadRow uses its own
// members must call StopLoader() in its destructor.

#include "common/DoorbellQueue.h"
#include "common/PopulateBatcher.h"
#include "common/StopEvent.h"
#include "common/WorkThread.h"
#include "ui/DReportViewBase.h"
#include "ui/WindowCall.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>
#include <wx/timer.h>

class CSQLite3DBEx;
class CppSQLite3Table;
class wxGauge;

/// A row read on the worker, on its way to the UI thread. Lists derive their
/// row structure (or a holder of a finished record) from it.
class CDReportRowData {
public:
    virtual ~CDReportRowData() = default;
};

class CDReportDBViewBase : public CDReportViewBase, public CWorkThread {
public:
    static constexpr int kProgressBarId = 1222;
    static constexpr int kProgressBarHeight = 15;
    static constexpr int kFirstBatchSize = 50;

    CDReportDBViewBase();
    ~CDReportDBViewBase() override;

    /// The view with its hidden progress bar; starts the worker.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY) override;
    bool Destroy() override;

    /// Starts loading and returns at once. Without a database or with an
    /// empty statement it only shows "空白表格" and keeps the last request.
    /// headSql, when given, yields the first rows of sql in its order (see above).
    void LoadRecords(CSQLite3DBEx* database, const std::wstring& sql, bool keepTicks,
                     const std::wstring& headSql = {});
    /// Stops a running load and ends the worker; safe to call twice.
    void StopLoader();
    /// Appends the keys of the ticked records: while a refresh keeping the
    /// ticks runs (the grid emptied), the ones it puts back at its end too.
    void GetTickedKeys(std::vector<std::wstring>& keys) const;
    /// Whether a refresh keeping the ticks holds some away from the grid: it
    /// has emptied the grid, or is about to, and not put them back yet.
    bool HoldsTicks() const;

    /// The last non-empty request (the frame's refresh re-runs it).
    CSQLite3DBEx* GetLastDatabase() const { return m_lastDatabase; }
    const std::wstring& GetLastSql() const { return m_lastSql; }
    const std::wstring& GetLastHeadSql() const { return m_lastHeadSql; }
    bool GetLastKeepTicks() const { return m_lastKeepTicks; }

    int GetBatchSize() const { return m_batcher.BatchSize(); }
    wxGauge* GetProgressBar() const { return m_progressBar; }
    /// Rows added since the last intermediate populate, shared by all views.
    static int& SharedRowCounter();

protected:
    /// Row thread: reads the current row of the result; null adds nothing.
    virtual std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table);
    /// Lets ReadRow run on `threads` row threads at once, each on rows of
    /// its own table read (the rows still reach the grid in order). Only for
    /// a ReadRow that keeps no state between rows; set before loading.
    void SetRowThreads(int threads) { m_rowThreads = threads; }
    /// UI thread: adds exactly one record for the row to the grid and sets its key.
    virtual void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) {}
    /// UI thread, while rows are being added: the refresh that held the
    /// ticks has put them back on the records it read.
    virtual void TicksPutBack() {}

    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;

private:
    struct LoadRequest;
    /// What the worker queues for the UI thread, in order: Begin, the rows, End;
    /// Truncate when shown rows of a head statement are not the statement's.
    struct FeedItem {
        enum class Kind { Begin, Row, Truncate, End } kind = Kind::Row;
        std::uint64_t load = 0;
        int rowCount = 0;                     ///< Begin: rows to come; Truncate: rows to keep
        std::unique_ptr<CDReportRowData> row; ///< Row
        bool complete = false;                ///< End: every row was fed
        std::shared_ptr<std::vector<std::wstring>> ticks; ///< End: keys to tick again

        static FeedItem Begin(std::uint64_t load, int rowCount);
        static FeedItem Row(std::uint64_t load, std::unique_ptr<CDReportRowData> row);
        static FeedItem Truncate(std::uint64_t load, int rowCount);
        static FeedItem End(std::uint64_t load, bool complete = false,
                            std::shared_ptr<std::vector<std::wstring>> ticks = nullptr);
    };

    void RunQuery(std::unique_ptr<LoadRequest> request);
    bool StartLoadOnUi(std::uint64_t load, bool keepTicks,
                       const std::shared_ptr<std::vector<std::wstring>>& ticks);
    struct ReadTable;
    /// Row thread: the rows of one table read (from its first row to make),
    /// after a Begin item; none when a newer load cancelled this one.
    std::optional<std::vector<FeedItem>> MakeRows(ReadTable& table, std::uint64_t load);
    /// UI thread: only the first `rows` records stay.
    void KeepFirstRecords(int rows);
    void Queue(FeedItem item);
    void Queue(std::vector<FeedItem>& items);
    void ScheduleDrain();
    void DrainFeed();
    void TakeItem(FeedItem& item);
    void EndLoad(const FeedItem& item);
    void RowReady(std::unique_ptr<CDReportRowData> row);
    /// Ticks the records from `first` on whose keys the refresh holds.
    void TickHeldRecordsFrom(size_t first);
    void PlaceProgressBar();
    void ShowEmptyText(const char* utf8Text);
    /// Lets the rows window paint again when a load held its paints back.
    void ReleasePaints();

    WindowLinkPtr m_link;
    CStopEvent m_cancel;
    CPopulateBatcher m_batcher;
    std::atomic<int> m_pendingLoads{0};
    int m_rowThreads = 1;
    CSQLite3DBEx* m_lastDatabase = nullptr;
    std::wstring m_lastSql;
    std::wstring m_lastHeadSql;
    bool m_lastKeepTicks = false;
    wxGauge* m_progressBar = nullptr;

    // UI thread only.
    std::uint64_t m_nextLoad = 0;
    std::uint64_t m_shownLoad = 0;
    /// The ticks the shown load puts back at its end; until then they go on
    /// the records as those come, and a tick the seller takes off leaves.
    std::shared_ptr<std::vector<std::wstring>> m_heldTicks;
    /// m_heldTicks as a set, made again when empty: the seller unticking
    /// empties it.
    std::unordered_set<std::wstring> m_heldKeys;
    int m_rowsFed = 0;
    bool m_closing = false;
    CDoorbellQueue<FeedItem> m_feed;
    std::vector<FeedItem> m_backlog; ///< taken from m_feed, added from m_backlogNext on
    size_t m_backlogNext = 0;
    wxTimer m_drainTimer;
    bool m_paintsHeld = false;
    std::chrono::steady_clock::time_point m_lastPaint;
};
