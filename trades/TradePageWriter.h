#pragma once

// CTradePageWriter: stores listed pages of trades. Each row is compared
// with the stored copy; unchanged trades are skipped, the others' full
// details are asked for on the HTTP pool (at most kMaxRequestsInFlight at a
// time, one request per tid), and each answer is made into ready statements
// on the pool thread that got it. The trades that arrived are written on a
// thread of the writer's own, in one transaction each time
// kTradesPerTransaction or more wait, while the next pages are listed and
// asked for (no transaction stays open while the platform answers; two
// writes never run at once). On a fast line the disk sets the pace: the
// write thread goes on at once with all that arrived while it wrote, and
// the pages wait only once kMaxTradesWaiting trades wait for it. The rows
// of the pages are compared on a second connection, which reads what is
// committed while the write holds the first; a commit locks readers out
// while it waits for the disk, so it is made right after a comparison. New
// trades that wait to be sent are announced to QIMEN only after their
// commit, on a thread of their own.
//
// Threads: SaveTradePage and FlushWrites run on the job's worker;
// OnFullinfoReceived runs on pool threads and touches only its own context,
// the sink (any thread) and the writer's open-request count; the write
// thread shares with the worker only what m_writeLock guards.

#include "common/JobProgress.h"
#include "common/JobSink.h"
#include "common/ManualResetEvent.h"
#include "net/FullTradeParser.h"
#include "net/PlatformCallContext.h"
#include "net/TradeListCalls.h"
#include "trades/FullinfoRequestContext.h"
#include "trades/OpenCallbackCount.h"

#include <atomic>
#include <chrono>
#include <cjson/cJSON.h>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

/// The counters the lines and labels of a download show.
struct TradeDownloadCounters {
    int32_t row = 0;        ///< listed rows of the current window so far, skipped ones too
    int32_t windowRows = 0; ///< the current window's count
    int32_t windows = 0;    ///< windows of the current run (labels only)
    int32_t window = 0;     ///< the current window, from 1
};

/// SaveTradePage's result when the page could not be stored: a failed
/// lookup of a stored trade or a failed transaction.
inline constexpr ApiResult kTradePageNotStored = 0x80000010;

class CTradePageWriter {
public:
    static constexpr int kMaxRequestsInFlight = 80;
    /// Fetched trades written together at the least: five pages of 80.
    static constexpr size_t kTradesPerTransaction = 400;
    /// Trades that may wait while a write runs before the pages wait for it.
    static constexpr size_t kMaxTradesWaiting = 2 * kTradesPerTransaction;
    /// How long a commit may wait for the next page's comparison to end.
    static constexpr std::chrono::milliseconds kCommitWaitForComparison{20};

    /// All references must outlive the writer.
    CTradePageWriter(IJobSink& sink, IJobProgress& progress, ManualResetEvent& stop,
                     const PlatformCallContext& context, TradeDownloadCounters& counters);
    /// Waits for the write that runs and until the announcements of the
    /// written trades are queued.
    ~CTradePageWriter();
    CTradePageWriter(const CTradePageWriter&) = delete;
    CTradePageWriter& operator=(const CTradePageWriter&) = delete;

    /// Handles one listed page (useCreated: the lines show the rows' created,
    /// else their modified). 0; kApiCancelled when stopped; the first refusal
    /// of a detail request; kTradePageNotStored. Every request made has
    /// answered when it returns. Once kTradesPerTransaction trades wait and
    /// the write before has ended, their write starts and runs while the
    /// next pages are handled; what waits is written at once when the result
    /// is not 0, or by FlushWrites. kTradePageNotStored when such a write
    /// failed (none of its trades is stored): it is told by the first call
    /// after it ended, at the latest once kMaxTradesWaiting trades wait. A listed trade still
    /// waiting to be written, or being written, has those writes ended first, so that it is
    /// compared with what it will be.
    ApiResult SaveTradePage(const std::wstring& nick, const TradeListRows& rows, bool useCreated);

    /// Waits for the write that runs, writes the trades that arrived and
    /// wait, in one transaction, then announces the new ones (every
    /// announcement of a written trade is queued when it returns). 0, or
    /// kTradePageNotStored when the database refused either write (none of
    /// that write's trades is stored). The downloader calls it at the end of
    /// each window, before it reads TakeLostTrades or stores a time; trades
    /// still waiting when the writer ends are not written, as if their page
    /// had not been listed.
    ApiResult FlushWrites();

    /// The detail callback (pool thread); userData is a FullinfoRequestContext.
    static void OnFullinfoReceived(ApiResult code, cJSON* json, void* userData,
                                   const wchar_t* errorText);

    /// True when a trade asked for since the last call was not stored (no
    /// answer, or no readable trade in it); clears the mark.
    bool TakeLostTrades() { return m_lostTrades.exchange(false); }

    IJobSink& Sink() { return m_sink; }

    /// The statements that store one fetched trade with its sub-orders:
    /// inserts of every column for a trade not stored, else updates.
    static std::wstring TradeWriteSql(TradeChange change, const std::wstring& tid,
                                      TradeRecord& record, OrderItemList& orders);
    /// Runs the statements in one transaction; false when the database
    /// refused one of them and rolled all back.
    static bool WriteInTransaction(CUserDB& db, const std::wstring& statements);

private:
    using Contexts = std::vector<std::unique_ptr<FullinfoRequestContext>>;
    /// Writes the trades that arrived and then announces the new ones.
    ApiResult WritePage(CUserDB& db, const Contexts& contexts);
    /// The write thread: writes what waits whenever enough does, or all of
    /// it when a flush asks, until the writer ends.
    void WriteWhatWaits();
    /// Hands the page's fetched trades to the write thread, then waits while
    /// kMaxTradesWaiting trades wait. False when a write was refused.
    bool HandOver(Contexts& contexts);
    /// The write thread, before a commit: waits until the next page's rows
    /// have been compared, at most kCommitWaitForComparison. A comparison
    /// that meets a commit waits for the disk; right after one, the commit
    /// runs while the page's details are asked for.
    void AwaitComparison();
    /// The refusal of a write not told yet (0 when none), and forgets it.
    ApiResult TakeRefusal();
    /// The connection the listed rows are compared on: the second one to
    /// `db` when it opens, else `db` itself.
    CSQLite3DBEx& ComparingConnection(CUserDB& db);
    /// The line of one trade: "[row/rows]-label-- tid -- time -- " + outcome.
    static std::wstring TradeLine(const FullinfoRequestContext& context,
                                  const std::wstring& outcome);

    IJobSink& m_sink;
    IJobProgress& m_progress;
    ManualResetEvent& m_stop;
    const PlatformCallContext& m_context;
    TradeDownloadCounters& m_counters;
    COpenCallbackCount m_open;
    std::atomic<bool> m_lostTrades{false};
    std::unique_ptr<CSQLite3DBEx> m_comparing;
    CUserDB* m_comparingOf = nullptr;
    /// The QIMEN announcements of the last write, queued off the write
    /// thread; each write waits for those before it.
    std::future<void> m_announcing;

    /// Guards what the job's thread and the write thread share below.
    std::mutex m_writeLock;
    std::condition_variable m_writeChanged;
    /// Arrived and not yet written, in the order asked for, and their tids;
    /// the tids of the write that runs.
    Contexts m_waiting;
    std::unordered_set<std::wstring> m_waitingTids;
    std::unordered_set<std::wstring> m_writingTids;
    /// Written, freed by the job's thread while its next page is answered:
    /// their texts were made on the HTTP threads, and giving memory back to
    /// another thread's allocator waits for its lock, which the write thread
    /// must not.
    Contexts m_written;
    /// The database of the waiting trades: changed only while nothing
    /// waits and no write runs.
    CUserDB* m_waitingDB = nullptr;
    bool m_writeRuns = false;
    bool m_flushing = false;
    /// The pages wait for the write thread: no comparison comes meanwhile.
    bool m_pagesWait = false;
    uint64_t m_comparisons = 0;
    bool m_ending = false;
    ApiResult m_refusal = 0;
    std::thread m_writeThread;
};
