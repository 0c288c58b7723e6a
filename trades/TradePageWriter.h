#pragma once

// CTradePageWriter: stores listed pages of trades. Each row is compared
// with the stored copy; unchanged trades are skipped, the others' full
// details are asked for on the HTTP pool (at most kMaxRequestsInFlight at a
// time, one request per tid), and each answer is made into ready statements
// on the pool thread that got it. The trades that arrived wait until
// kTradesPerTransaction have, and are then written in one transaction on a
// thread of their own while the next pages are listed and asked for (no
// transaction stays open while the platform answers; two writes never run
// at once). The rows of those pages are compared on a second connection,
// which reads what is committed while the write holds the first: a commit
// waits for the disk, and while the comparison waited for it the download
// was held up by the disk more than by the platform. New trades that wait
// to be sent are announced to QIMEN only after their commit, on a thread of
// their own.
//
// Threads: SaveTradePage runs on the job's worker; OnFullinfoReceived runs
// on pool threads and touches only its own context, the sink (any thread)
// and the writer's open-request count.

#include "common/JobProgress.h"
#include "common/JobSink.h"
#include "common/ManualResetEvent.h"
#include "net/FullTradeParser.h"
#include "net/PlatformCallContext.h"
#include "net/TradeListCalls.h"
#include "trades/FullinfoRequestContext.h"
#include "trades/OpenCallbackCount.h"

#include <atomic>
#include <cjson/cJSON.h>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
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
    /// Fetched trades written together: five pages of 80.
    static constexpr size_t kTradesPerTransaction = 400;

    /// All references must outlive the writer.
    CTradePageWriter(IJobSink& sink, IJobProgress& progress, ManualResetEvent& stop,
                     const PlatformCallContext& context, TradeDownloadCounters& counters);
    /// Waits for the write that runs and until the announcements of the
    /// written trades are queued.
    ~CTradePageWriter();

    /// Handles one listed page (useCreated: the lines show the rows' created,
    /// else their modified). 0; kApiCancelled when stopped; the first refusal
    /// of a detail request; kTradePageNotStored. Every request made has
    /// answered when it returns. Once kTradesPerTransaction trades wait,
    /// their write starts (after the write before it has ended) and runs
    /// while the next pages are handled; what waits is written at once when
    /// the result is not 0, or by FlushWrites. kTradePageNotStored when such
    /// a write failed (none of its trades is stored): it is told by the
    /// first call after it ended. A listed trade still waiting to be written,
    /// or being written, has those writes ended first, so that it is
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
    /// Starts the write of the waiting trades on a thread of its own.
    void StartWrite();
    /// The result of the write that ran (0 when none); it has ended.
    ApiResult EndWrite();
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
    /// Arrived and not yet written, in the order asked for; their tids and
    /// their database. Only the job's thread touches them.
    Contexts m_waiting;
    std::unordered_set<std::wstring> m_waitingTids;
    CUserDB* m_waitingDB = nullptr;
    /// The write that runs, and the tids it writes.
    std::future<ApiResult> m_writing;
    std::unordered_set<std::wstring> m_writingTids;
    std::unique_ptr<CSQLite3DBEx> m_comparing;
    CUserDB* m_comparingOf = nullptr;
    /// The QIMEN announcements of the last write, queued off the writes'
    /// thread; the writes (never two at once) wait for them in turn.
    std::future<void> m_announcing;
};
