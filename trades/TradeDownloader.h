#pragma once

// CTradeDownloader: the trade downloads of the download dialogs, free of
// windows. Per shop it lists trades in windows that end at local midnight,
// in pages of 80, and stores each page through its CTradePageWriter:
//  - DownloadShopTrades chooses, from the shop's stored download time,
//    between the recent paid trades (DownloadSoldTrades) and the changes
//    since that time (DownloadIncrementTrades); both store the new download
//    time only once the pages it covers are committed;
//  - DownloadShopRange lists the trades of a chosen status and creation
//    range and stores no download time.
// It reports to the sink and progress given, takes the stop event, the
// platform clients (context) and the clock from its owner, and runs on one
// worker thread; its page writer's callbacks run on the HTTP pool.

#include "common/JobProgress.h"
#include "common/JobSink.h"
#include "common/ManualResetEvent.h"
#include "common/TimeTexts.h"
#include "net/PlatformCallContext.h"
#include "net/TradeListCalls.h"
#include "trades/TradePageWriter.h"

#include <functional>
#include <string>
#include <vector>

/// The platform's "now": the local clock plus the platform clock offset.
using PlatformClock = std::function<TimeValue()>;
TimeValue PlatformNow();

/// The trade types every list call asks for.
inline constexpr const wchar_t* kDownloadTradeTypes =
    L"guarantee_trade,auto_delivery,ec,cod,fixed,step,pre_auth_type";

class CTradeDownloader {
public:
    CTradeDownloader(IJobSink& sink, IJobProgress& progress, ManualResetEvent& stop,
                     const PlatformCallContext& context, PlatformClock now = PlatformNow);

    /// The incremental run over the shops, with its first and last lines and
    /// each shop's usage report. Returns 0 (the dialog stays open).
    int RunShops(const std::vector<std::wstring>& shops);
    /// The range run: shops in order until one fails, each successful one's
    /// usage reported; the lines at its end are the dialog's. Returns the
    /// number of shops downloaded in full.
    int RunRange(const std::vector<std::wstring>& shops, const TradeListQuery& query);

    /// Picks the path for the shop and returns what it returns.
    int DownloadShopTrades(const std::wstring& nick);
    /// One path from `start` to now: 1 when every window completed, else 0.
    int DownloadSoldTrades(const std::wstring& nick, const std::wstring& start);
    int DownloadIncrementTrades(const std::wstring& nick, const std::wstring& start);
    /// The query's status and range (start, end): 1 when every window's
    /// pages were listed and stored, 0 after a failure or a stop.
    int DownloadShopRange(const std::wstring& nick, const TradeListQuery& query);

    CTradePageWriter& PageWriter() { return m_writer; }
    const TradeDownloadCounters& Counters() const { return m_counters; }

private:
    enum class ListKind { Sold, Increment, Range };
    struct WalkResult {
        bool ended = false;          ///< a window failed or the run was stopped
        std::wstring endedStart;     ///< the start of that window
        std::wstring firstLostStart; ///< the first window that lost a trade
    };
    int RunPath(ListKind kind, const std::wstring& nick, const std::wstring& start);
    WalkResult WalkWindows(ListKind kind, const std::wstring& nick, const std::wstring& start,
                           const std::wstring& end, const std::wstring& status);
    ApiResult ListWindow(ListKind kind, const std::wstring& nick, const TradeListQuery& window,
                         int32_t total);
    /// One page of a window's list, with the failure's text.
    struct ListedPage {
        ApiResult result = 0;
        TradeListRows rows;
        int32_t lastPage = 0;
        std::wstring errorText;
    };
    ListedPage ListPage(bool increment, const std::wstring& nick, const TradeListQuery& query);
    void FlushUse(const std::wstring& nick);
    void StoreDownloadTime(const std::wstring& nick, const std::wstring& text);

    IJobSink& m_sink;
    IJobProgress& m_progress;
    ManualResetEvent& m_stop;
    const PlatformCallContext& m_context;
    PlatformClock m_now;
    TradeDownloadCounters m_counters;
    CTradePageWriter m_writer;
};
