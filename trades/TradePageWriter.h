#pragma once

// CTradePageWriter: stores listed pages of trades. Each row is compared
// with the stored copy; unchanged trades are skipped, the others' full
// details are asked for on the HTTP pool (at most kMaxRequestsInFlight at a
// time, one request per tid). The trades that arrived wait until
// kTradesPerTransaction have, and are then written in one transaction on a
// thread of their own while the next page's details are asked for (no
// transaction stays open while the platform answers): a commit waits for
// the disk, once per page written in turn it held up the download more than
// the platform did. New trades that wait to be sent are announced to QIMEN
// only after their commit, on a thread of their own.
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
    /// Waits until the announcements of the written trades are queued.
    ~CTradePageWriter();

    /// Handles one listed page (useCreated: the lines show the rows' created,
    /// else their modified). 0; kApiCancelled when stopped; the first refusal
    /// of a detail request; kTradePageNotStored. Every request made has
    /// answered when it returns. Once kTradesPerTransaction trades wait,
    /// they are written during the next page's requests (the write has ended
    /// when that call returns); what waits is written at once when the
    /// result is not 0, or by FlushWrites; kTradePageNotStored when such a
    /// write failed (none of its trades is stored). A listed trade still
    /// waiting to be written has the waiting trades written first, so that
    /// it is compared with what it will be.
    ApiResult SaveTradePage(const std::wstring& nick, const TradeListRows& rows, bool useCreated);

    /// Writes the trades that arrived and wait, in one transaction, then
    /// announces the new ones (every announcement of a written trade is
    /// queued when it returns). 0, or kTradePageNotStored when the database
    /// refused them (none is stored). The downloader calls it at the end of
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
    /// The QIMEN announcements of the last write, queued off the writes'
    /// thread; the writes (never two at once) wait for them in turn.
    std::future<void> m_announcing;
};
