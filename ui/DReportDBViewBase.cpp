#include "ui/DReportDBViewBase.h"

#include "common/HandOffStage.h"
#include "common/Log.h"
#include "db/SQLite3DBEx.h"
#include "platform/MemoryAllocator.h"
#include "platform/ThreadPriority.h"
#include "ui/DReportRows.h"

#include <chrono>
#include <unordered_map>
#include <unordered_set>
#include <wx/gauge.h>

struct CDReportDBViewBase::LoadRequest {
    CSQLite3DBEx* database;
    std::wstring sql;
    std::wstring headSql;
    bool keepTicks;
    std::uint64_t load;
};

/// A table read, or (keepRows set) the cut of the head's rows that differ.
struct CDReportDBViewBase::ReadTable {
    CppSQLite3Table table;
    int firstRow = 0; ///< the rows before it were shown by the head statement
    int keepRows = -1;
};

namespace {

constexpr const char* kTextEmptyGrid = "空白表格";
constexpr const char* kTextLoading = "正在加载数据......";
constexpr const char* kTextNothingFound = "没有找到符合条件的订单";

// How long one drain may keep the UI thread before it lets paints and input in.
constexpr auto kDrainSlice = std::chrono::milliseconds(20);

// Rows read from the database before they are handed over.
constexpr int kReadChunk = 1024;

// Tables read ahead of the rows made from them.
constexpr size_t kTablesAhead = 4;

// A load of this many rows gives the memory its statement used back (the
// trim costs milliseconds per hundred thousand rows, on this thread).
constexpr int kLargeLoadRows = 5000;

// How often a long load repaints the rows on screen after the first batch.
constexpr auto kRepaintInterval = std::chrono::milliseconds(250);

// The fields of the table's current row as one text, NULL apart from "":
// rows of two reads compare equal exactly when every field does.
std::string RowFields(const CppSQLite3Table& table)
{
    std::string fields;
    for (int field = 0; field < table.numFields(); ++field) {
        const char* value = table.fieldValue(field);
        if (!value) {
            fields += 'N';
            continue;
        }
        fields += 'V';
        fields += value;
        fields += '\0';
    }
    return fields;
}

} // namespace

CDReportDBViewBase::FeedItem CDReportDBViewBase::FeedItem::Begin(std::uint64_t load, int rowCount)
{
    FeedItem item;
    item.kind = Kind::Begin;
    item.load = load;
    item.rowCount = rowCount;
    return item;
}

CDReportDBViewBase::FeedItem CDReportDBViewBase::FeedItem::Row(std::uint64_t load,
                                                               std::unique_ptr<CDReportRowData> row)
{
    FeedItem item;
    item.kind = Kind::Row;
    item.load = load;
    item.row = std::move(row);
    return item;
}

CDReportDBViewBase::FeedItem CDReportDBViewBase::FeedItem::Truncate(std::uint64_t load,
                                                                    int rowCount)
{
    FeedItem item;
    item.kind = Kind::Truncate;
    item.load = load;
    item.rowCount = rowCount;
    return item;
}

CDReportDBViewBase::FeedItem
CDReportDBViewBase::FeedItem::End(std::uint64_t load, bool complete,
                                  std::shared_ptr<std::vector<std::wstring>> ticks)
{
    FeedItem item;
    item.kind = Kind::End;
    item.load = load;
    item.complete = complete;
    item.ticks = std::move(ticks);
    return item;
}

CDReportDBViewBase::CDReportDBViewBase()
    : m_link(CWindowLink::Create(this)), m_batcher(SharedRowCounter(), kFirstBatchSize)
{
    m_drainTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { DrainFeed(); });
}

CDReportDBViewBase::~CDReportDBViewBase()
{
    StopLoader();
}

int& CDReportDBViewBase::SharedRowCounter()
{
    static int counter = 0;
    return counter;
}

bool CDReportDBViewBase::Create(wxWindow* parent, wxWindowID id)
{
    if (!CDReportViewBase::Create(parent, id))
        return false;
    m_progressBar = new wxGauge(this, kProgressBarId, 1, wxDefaultPosition, wxDefaultSize,
                                wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_progressBar->Hide();
    // Ticks the seller takes off while a refresh holds ticks stay off at its
    // end; unticking every row also drops the held ones not shown yet.
    GetReportCtrl().SetUntickHandler([this](const std::vector<const CDReportRecordBase*>& unticked,
                                            bool everyRow) {
        if (!m_heldTicks)
            return;
        m_heldKeys.clear();
        if (everyRow) {
            m_heldTicks->clear();
            return;
        }
        std::unordered_set<std::wstring> off;
        for (const CDReportRecordBase* record : unticked)
            off.insert(record->m_key);
        std::erase_if(*m_heldTicks, [&off](const std::wstring& key) { return off.contains(key); });
    });
    return StartThread();
}

bool CDReportDBViewBase::Destroy()
{
    StopLoader();
    return CDReportViewBase::Destroy();
}

void CDReportDBViewBase::StopLoader()
{
    // Queued rows and drains that run while Stop pumps events see the flag
    // and leave the grid alone.
    m_closing = true;
    m_drainTimer.Stop();
    ReleasePaints();
    m_cancel.Set();
    Stop();
}

void CDReportDBViewBase::LoadRecords(CSQLite3DBEx* database, const std::wstring& sql,
                                     bool keepTicks, const std::wstring& headSql)
{
    if (!database || sql.empty()) {
        ShowEmptyText(kTextEmptyGrid);
        return;
    }
    if (m_closing)
        return;
    m_cancel.Set();
    ShowEmptyText(kTextLoading);
    ++m_pendingLoads;
    m_lastDatabase = database;
    m_lastSql = sql;
    m_lastHeadSql = headSql;
    m_lastKeepTicks = keepTicks;
    auto* request = new LoadRequest{database, sql, headSql, keepTicks, ++m_nextLoad};
    PostJob(WorkKey::Start, 0, request);
}

void CDReportDBViewBase::GetTickedKeys(std::vector<std::wstring>& keys) const
{
    if (!m_heldTicks) {
        GetReportCtrl().GetCheckedRecordKeys(keys);
        return;
    }
    keys.insert(keys.end(), m_heldTicks->begin(), m_heldTicks->end());
    // Rows the refresh has shown may be ticked already; each key once.
    std::unordered_set<std::wstring> held(m_heldTicks->begin(), m_heldTicks->end());
    std::vector<std::wstring> shown;
    GetReportCtrl().GetCheckedRecordKeys(shown);
    for (std::wstring& key : shown)
        if (!held.contains(key))
            keys.push_back(std::move(key));
}

bool CDReportDBViewBase::HoldsTicks() const
{
    // A refresh not started yet empties the grid when it starts.
    if (m_lastKeepTicks && m_shownLoad != m_nextLoad)
        return true;
    return m_heldTicks && !m_heldTicks->empty();
}

std::unique_ptr<CDReportRowData> CDReportDBViewBase::ReadRow(CppSQLite3Table&)
{
    return nullptr;
}

void CDReportDBViewBase::DoWork(std::uintptr_t key, std::uint32_t, void* overlapped)
{
    if (key != WorkKey::Start) {
        PostToWindow(m_link, [](wxWindow& window) {
            static_cast<CDReportDBViewBase&>(window).ShowEmptyText(kTextEmptyGrid);
        });
        return;
    }
    std::unique_ptr<LoadRequest> request(static_cast<LoadRequest*>(overlapped));
    const std::uint64_t load = request->load;
    try {
        RunQuery(std::move(request));
    } catch (const std::exception& error) {
        LogError("list view: loading stopped: %s", error.what());
        Queue(FeedItem::End(load));
    } catch (...) {
        LogError("list view: loading stopped by an unknown error");
        Queue(FeedItem::End(load));
    }
}

void CDReportDBViewBase::RunQuery(std::unique_ptr<LoadRequest> request)
{
    // A newer request is queued: this one is dropped unrun (and leaves the
    // "loading" text alone, the newer one is on its way).
    if (--m_pendingLoads > 0)
        return;
    m_cancel.Reset();
    // A request made between the count and the reset set the event before
    // the reset cleared it: leave the work to that newer request.
    if (m_pendingLoads.load() > 0)
        return;
    auto ticks = std::make_shared<std::vector<std::wstring>>();
    if (!StartLoadOnUi(request->load, request->keepTicks, ticks))
        return;
    // Each table read is turned into rows on threads of their own while
    // this one reads on, and the rows go to the window in the order read as
    // they are made: reading, making rows and adding them overlap.
    int fed = 0;
    const std::uint64_t load = request->load;
    CHandOffStage<ReadTable, std::vector<FeedItem>> rows(
        m_rowThreads, kTablesAhead,
        [this, load](ReadTable& table) { return MakeRows(table, load); },
        [this, &fed](std::vector<FeedItem>& chunk) {
            if (chunk.front().kind == FeedItem::Kind::Truncate) {
                fed = chunk.front().rowCount;
                Queue(chunk);
                return true;
            }
            if (chunk.size() == 1)
                return true; // an empty table: no rows, no progress bar
            // The progress bar's range: the rows read so far.
            fed += int(chunk.size()) - 1;
            chunk.front().rowCount = fed;
            Queue(chunk);
            return true;
        },
        [] { LowerCurrentThreadPriority(); });
    // The head's rows, shown first; the statement's first rows are matched
    // against them (`matched` so far) until one differs.
    std::vector<std::string> head;
    size_t matched = 0;
    // A head that fails leaves the rows to the statement; after a cancelled
    // one the statement stops at its first table.
    if (!request->headSql.empty())
        request->database->ReadOnlyTableChunksWide(
            request->headSql, kReadChunk, [this, &rows, &head](CppSQLite3Table& table) {
                for (int row = 0; row < table.numRows(); ++row) {
                    table.setRow(row);
                    head.push_back(RowFields(table));
                }
                return !m_cancel.IsSet() && rows.Push(ReadTable{std::move(table), 0});
            });
    const auto dropUnmatchedHead = [&] {
        if (matched == head.size())
            return true;
        // Through the row threads behind the head's rows, so it cuts them
        // once they are shown.
        const bool pushed = rows.Push(ReadTable{{}, 0, int(matched)});
        head.resize(matched);
        return pushed;
    };
    bool read = request->database->ReadOnlyTableChunksWide(
        request->sql, kReadChunk, [&](CppSQLite3Table& table) {
            if (m_cancel.IsSet())
                return false;
            int first = 0;
            while (matched < head.size() && first < table.numRows()) {
                table.setRow(first);
                if (RowFields(table) != head[matched])
                    break;
                ++matched;
                ++first;
            }
            if (first < table.numRows() && !dropUnmatchedHead())
                return false;
            return first == table.numRows() || rows.Push(ReadTable{std::move(table), first});
        });
    read = read && dropUnmatchedHead();
    const bool made = rows.Finish();
    head = {};
    if (fed >= kLargeLoadRows)
        ReturnFreedMemory();
    Queue(FeedItem::End(request->load, read && made && fed > 0, ticks));
}

bool CDReportDBViewBase::StartLoadOnUi(std::uint64_t load, bool keepTicks,
                                       const std::shared_ptr<std::vector<std::wstring>>& ticks)
{
    // One synchronous call: read the ticks, empty the grid and make this
    // load the one whose rows are shown; rows of older loads still queued
    // are dropped from here on.
    std::optional<long> started = SendToWindow(
        m_link,
        [load, keepTicks, ticks](wxWindow& window) -> long {
            auto& view = static_cast<CDReportDBViewBase&>(window);
            if (view.m_closing)
                return 0;
            // A load stopped before its end never put its ticks back: they
            // still count, beside those on the rows it showed.
            if (keepTicks)
                view.GetTickedKeys(*ticks);
            view.m_heldTicks = keepTicks ? ticks : nullptr;
            view.m_heldKeys.clear();
            view.ReleasePaints();
            view.m_shownLoad = load;
            view.m_rowsFed = 0;
            view.m_progressBar->Hide();
            view.GetReportCtrl().ResetContent();
            // A stopped older load may have said "nothing found" meanwhile.
            view.ShowEmptyText(kTextLoading);
            return 1;
        },
        &QuitEvent());
    return started.value_or(0) == 1;
}

std::optional<std::vector<CDReportDBViewBase::FeedItem>>
CDReportDBViewBase::MakeRows(ReadTable& read, std::uint64_t load)
{
    std::vector<FeedItem> chunk;
    if (read.keepRows >= 0) {
        chunk.push_back(FeedItem::Truncate(load, read.keepRows));
        return chunk;
    }
    CppSQLite3Table& table = read.table;
    const int rows = table.numRows();
    chunk.reserve(size_t(rows - read.firstRow) + 1);
    chunk.push_back(FeedItem::Begin(load, 0));
    for (int row = read.firstRow; row < rows; ++row) {
        if (m_cancel.IsSet())
            return std::nullopt;
        table.setRow(row);
        chunk.push_back(FeedItem::Row(load, ReadRow(table)));
    }
    return chunk;
}

void CDReportDBViewBase::Queue(FeedItem item)
{
    std::vector<FeedItem> one;
    one.push_back(std::move(item));
    Queue(one);
}

void CDReportDBViewBase::Queue(std::vector<FeedItem>& items)
{
    if (m_feed.PushAll(items))
        PostToWindow(m_link, [](wxWindow& window) {
            static_cast<CDReportDBViewBase&>(window).ScheduleDrain();
        });
}

void CDReportDBViewBase::ScheduleDrain()
{
    // Rows are added from the timer, never from the posted call itself: the
    // worker rings again as soon as a drain has emptied the queue, and the
    // application handles posted calls until none is left, so draining there
    // would hold the UI thread for as long as the worker keeps reading.
    if (!m_closing && !m_drainTimer.IsRunning())
        m_drainTimer.StartOnce(1);
}

void CDReportDBViewBase::DrainFeed()
{
    if (m_closing)
        return;
    // Added a slice at a time; the next slice waits for a timer, so paints
    // and input get their turn between slices. The queue is taken whole only
    // when the backlog is used up: tens of thousands of rows can wait there.
    const auto end = std::chrono::steady_clock::now() + kDrainSlice;
    int sinceClockCheck = 0;
    for (;;) {
        if (m_backlogNext == m_backlog.size()) {
            m_feed.TakeAll(m_backlog);
            m_backlogNext = 0;
            if (m_backlog.empty())
                break;
        }
        FeedItem item = std::move(m_backlog[m_backlogNext++]);
        TakeItem(item);
        if (++sinceClockCheck == 64 || item.kind != FeedItem::Kind::Row) {
            sinceClockCheck = 0;
            if (std::chrono::steady_clock::now() >= end)
                break;
        }
    }
    // A slice that ended just as the backlog ran out leaves the queue's
    // doorbell rung by rows queued since; its call may have found the timer
    // still pending and gone. Taking them re-arms the doorbell, so no row is
    // left waiting for a drain that never comes.
    if (m_backlogNext == m_backlog.size()) {
        m_feed.TakeAll(m_backlog);
        m_backlogNext = 0;
    }
    if (m_progressBar->IsShown())
        m_progressBar->SetValue(std::min(m_rowsFed, m_progressBar->GetRange()));
    if (m_backlogNext < m_backlog.size() && !m_drainTimer.IsRunning())
        m_drainTimer.StartOnce(1);
}

void CDReportDBViewBase::TakeItem(FeedItem& item)
{
    if (item.load != m_shownLoad)
        return;
    switch (item.kind) {
    case FeedItem::Kind::Begin:
        // Each table read widens the range; the first one shows the bar.
        m_progressBar->SetRange(std::max(1, item.rowCount));
        if (!m_progressBar->IsShown()) {
            m_progressBar->SetValue(0);
            PlaceProgressBar();
            m_progressBar->Show();
            m_progressBar->Raise();
        }
        return;
    case FeedItem::Kind::Row:
        RowReady(std::move(item.row));
        return;
    case FeedItem::Kind::Truncate:
        KeepFirstRecords(item.rowCount);
        return;
    case FeedItem::Kind::End:
        EndLoad(item);
        return;
    }
}

void CDReportDBViewBase::RowReady(std::unique_ptr<CDReportRowData> row)
{
    const size_t first = GetReportCtrl().GetCore().GetRecords().size();
    AddRecordFromRow(std::move(row));
    TickHeldRecordsFrom(first);
    ++m_rowsFed;
    if (!m_batcher.RowAdded())
        return;
    CDReportCtrlBase& grid = GetReportCtrl();
    int top = grid.GetTopRowIndex();
    // Every populate would repaint the screenful of rows (tens of columns
    // each) although it rarely changes: after the first one, the rows window
    // paints at most every kRepaintInterval while rows arrive.
    const auto now = std::chrono::steady_clock::now();
    if (m_paintsHeld && now - m_lastPaint >= kRepaintInterval)
        ReleasePaints();
    grid.PopulateAppended();
    if (top > 0)
        grid.SetTopRowIndex(top);
    if (!m_paintsHeld && grid.GetRowsWindow()) {
        grid.GetRowsWindow()->Freeze();
        m_paintsHeld = true;
        m_lastPaint = now;
    }
}

void CDReportDBViewBase::TickHeldRecordsFrom(size_t first)
{
    if (!m_heldTicks || m_heldTicks->empty())
        return;
    if (m_heldKeys.empty())
        m_heldKeys.insert(m_heldTicks->begin(), m_heldTicks->end());
    const auto& records = GetReportCtrl().GetCore().GetRecords();
    for (size_t i = first; i < records.size(); ++i)
        if (m_heldKeys.contains(records[i]->m_key))
            records[i]->m_tick.SetChecked(true);
}

void CDReportDBViewBase::KeepFirstRecords(int rows)
{
    CDReportCtrlBase& grid = GetReportCtrl();
    const size_t keep = size_t(std::max(rows, 0));
    if (grid.GetCore().GetRecords().size() <= keep)
        return;
    while (grid.GetCore().GetRecords().size() > keep)
        grid.RemoveRecordAt(grid.GetCore().GetRecords().size() - 1);
    m_rowsFed = int(keep);
    m_progressBar->SetRange(std::max(1, rows));
    grid.Populate();
}

void CDReportDBViewBase::ReleasePaints()
{
    if (!m_paintsHeld)
        return;
    m_paintsHeld = false;
    if (wxWindow* rows = GetReportCtrl().GetRowsWindow())
        rows->Thaw();
}

void CDReportDBViewBase::EndLoad(const FeedItem& item)
{
    ReleasePaints();
    CDReportCtrlBase& grid = GetReportCtrl();
    if (item.complete)
        grid.PopulateAppended();
    if (item.ticks && !item.ticks->empty()) {
        // The last record of a key is the one ticked, as a search from the
        // end would find it; a map keeps this linear for long lists.
        std::unordered_map<std::wstring, CDReportRecordBase*> byKey;
        for (const auto& record : grid.GetCore().GetRecords())
            byKey[record->m_key] = record.get();
        for (const std::wstring& key : *item.ticks) {
            auto found = byKey.find(key);
            if (found != byKey.end())
                found->second->m_tick.SetChecked(true);
        }
        if (grid.GetRowsWindow())
            grid.GetRowsWindow()->Refresh();
    }
    // A load stopped for a newer one still to start leaves its ticks to that one.
    if (m_heldTicks && (item.complete || m_nextLoad == m_shownLoad)) {
        m_heldTicks.reset();
        m_heldKeys.clear();
        TicksPutBack();
    }
    m_progressBar->Hide();
    // A load stopped for a newer one leaves the "loading" text to that one.
    if (item.complete || m_pendingLoads.load() == 0)
        ShowEmptyText(kTextNothingFound);
}

void CDReportDBViewBase::PlaceProgressBar()
{
    // Along the bottom edge of the grid's rows area, full width.
    CDReportCtrlBase& grid = GetReportCtrl();
    wxRect area = grid.GetRect();
    if (wxWindow* rows = grid.GetRowsWindow()) {
        wxRect inGrid = rows->GetRect();
        area = wxRect(area.GetPosition() + inGrid.GetPosition(), inGrid.GetSize());
    }
    m_progressBar->SetSize(area.x, area.GetBottom() + 1 - kProgressBarHeight, area.width,
                           kProgressBarHeight);
}

void CDReportDBViewBase::ShowEmptyText(const char* utf8Text)
{
    GetReportCtrl().SetEmptyGridText(wxString::FromUTF8(utf8Text));
}
