/*
 * Downloads trades shop by shop: a time range is cut into windows at midnight, each window is
 * counted, and its pages are listed and passed to the page writer. Both kinds of run end in
 * WalkWindows, which calls ListWindow for a window with trades and then flushes the writer before
 * going on. The walk's result tells RunPath which start time to store for the next run. The
 * counters are shared with the writer by reference: the walk sets the window numbers, ListWindow
 * the row total, and the writer advances the row.
 */
#include "trades/TradeDownloader.h"

#include "db/UserDB.h"
#include "net/TopApiUse.h"
#include "platform/SystemSettings.h"
#include "trades/DownloadWindows.h"

#include <future>

namespace {

constexpr int kTopDownloadTimeKey = 1;
constexpr int32_t kPageSize = 80;
constexpr const wchar_t* kRecentTradeStatus = L"WAIT_SELLER_SEND_GOODS";

std::wstring Number(int64_t value)
{
    return std::to_wstring(value);
}

} // namespace

TimeValue PlatformNow()
{
    return CurrentTime() + g_Settings.m_platformClockOffset.load();
}

// m_counters is declared before m_writer, so it exists before the writer's thread starts and is
// destroyed after that thread has ended. The sink, progress, stop event and context are held by
// reference and must outlive the downloader.
CTradeDownloader::CTradeDownloader(IJobSink& sink, IJobProgress& progress, ManualResetEvent& stop,
                                   const PlatformCallContext& context, PlatformClock now)
    : m_sink(sink), m_progress(progress), m_stop(stop), m_context(context), m_now(std::move(now)),
      m_writer(sink, progress, stop, context, m_counters)
{
}

int CTradeDownloader::RunShops(const std::vector<std::wstring>& shops)
{
    m_sink.Log(LogSeverity::Info, L"开始执行下载订单，店铺个数：" + Number(shops.size()));
    for (const std::wstring& nick : shops) {
        if (m_stop.IsSet())
            break;
        m_sink.Log(LogSeverity::Info, L"开始执行下载店铺" + nick + L"的订单");
        // The result is not read: a shop that fails does not end the run, and the next shop
        // follows unless the stop is set.
        DownloadShopTrades(nick);
        m_sink.Log(LogSeverity::Info, L"店铺" + nick + L"的订单下载完成");
        FlushUse(nick);
    }
    const std::wstring last = m_stop.IsSet() ? L"退出下载店铺订单" : L"完成下载店铺订单";
    m_sink.Log(LogSeverity::Info, last);
    m_sink.SetStatus(0, last);
    return 0;
}

int CTradeDownloader::RunRange(const std::vector<std::wstring>& shops, const TradeListQuery& query)
{
    int downloaded = 0;
    for (const std::wstring& nick : shops) {
        // With three shops of which the second fails, the run returns 1 and the third is not
        // tried.
        if (DownloadShopRange(nick, query) == 0)
            break;
        FlushUse(nick);
        ++downloaded;
    }
    return downloaded;
}

void CTradeDownloader::FlushUse(const std::wstring& nick)
{
    // Usage is reported only when the context can look shops up and the shop has counters;
    // otherwise the call does nothing.
    if (!m_context.findShop)
        return;
    const ShopApiUse use = m_context.findShop(nick);
    if (use.counters)
        FlushTopApiUse(use.userId, use.counters, &m_stop, *m_context.dax, *m_context.credentials);
}

int CTradeDownloader::DownloadShopTrades(const std::wstring& nick)
{
    CUserDB* db = OpenTradeDB(m_context);
    if (db == nullptr) {
        m_sink.Log(LogSeverity::Error, L"店铺：" + nick + L" 无法打开订单数据库\r\n");
        return 0;
    }
    const TradeDownloadChoice choice =
        ChooseDownloadPath(db->GetLastTopDownloadTime(nick), m_now());
    return choice.path == TradeDownloadPath::Sold ? DownloadSoldTrades(nick, choice.start)
                                                  : DownloadIncrementTrades(nick, choice.start);
}

int CTradeDownloader::DownloadSoldTrades(const std::wstring& nick, const std::wstring& start)
{
    return RunPath(ListKind::Sold, nick, start);
}

int CTradeDownloader::DownloadIncrementTrades(const std::wstring& nick, const std::wstring& start)
{
    return RunPath(ListKind::Increment, nick, start);
}

int CTradeDownloader::DownloadShopRange(const std::wstring& nick, const TradeListQuery& query)
{
    // Only the start, end and status of the caller's query are used; the walk sets the fields,
    // trade types and paging itself.
    const WalkResult walk =
        WalkWindows(ListKind::Range, nick, query.start, query.end, query.status);
    return walk.ended ? 0 : 1;
}

int CTradeDownloader::RunPath(ListKind kind, const std::wstring& nick, const std::wstring& start)
{
    // Both texts are taken before the first call, so whatever changes while
    // the run lists is listed again next time.
    const TimeValue now = m_now();
    const std::wstring nowText = FormatTime(now);
    const std::wstring storeText = FormatTime(now - kStoredTimeLeadSeconds);
    const std::wstring header = (kind == ListKind::Sold ? L"下载交易记录" : L"下载新增交易记录") +
                                start + L"到" + nowText + L"时间段";
    m_sink.Log(LogSeverity::Info, header);
    m_sink.SetStatus(0, header);

    const WalkResult walk =
        WalkWindows(kind, nick, start, nowText, kind == ListKind::Sold ? kRecentTradeStatus : L"");
    // Windows before the ended one are already committed, so the next run can resume at its start.
    // If window 1 lost a trade and window 3 then failed, the start of window 1 is stored, because
    // resuming at window 3 would pass over the lost trade.
    if (walk.ended) {
        // The earliest window not stored in full is listed again next time.
        StoreDownloadTime(nick,
                          walk.firstLostStart.empty() ? walk.endedStart : walk.firstLostStart);
        return 0;
    }
    // A walk that reached its end but lost a trade stores that window's start instead of the new
    // time, and the path returns 0.
    StoreDownloadTime(nick, walk.firstLostStart.empty() ? storeText : walk.firstLostStart);
    m_sink.Log(LogSeverity::Info, L"下载订单完成");
    return walk.firstLostStart.empty() ? 1 : 0;
}

// When the database cannot be opened nothing is written, so the time stored earlier stays in
// force.
void CTradeDownloader::StoreDownloadTime(const std::wstring& nick, const std::wstring& text)
{
    if (CUserDB* db = OpenTradeDB(m_context))
        db->SetUserConfig(nick, kTopDownloadTimeKey, text, 1);
}

CTradeDownloader::WalkResult CTradeDownloader::WalkWindows(ListKind kind, const std::wstring& nick,
                                                           const std::wstring& start,
                                                           const std::wstring& end,
                                                           const std::wstring& status)
{
    // The first window runs only to the next midnight, later ones a full day, and the last to the
    // end. From 10:00 on day 1 to 09:00 on day 3 this gives three windows: 10:00 to midnight, the
    // whole of day 2, and 00:00 to 09:00.
    TimeValue nextBoundary = NextDayStart(start.c_str());
    const TimeValue endT = ParseDateTimeToTime(end.c_str());
    m_counters = {0, 0, CountDownloadWindows(nextBoundary, endT), 0};
    // The answer is dropped on purpose: this clears a loss left by an earlier walk, which would
    // otherwise be charged to this walk's first window.
    m_writer.TakeLostTrades();

    WalkResult walk;
    std::wstring winStart = start;
    for (;;) {
        ++m_counters.window;
        if (m_stop.IsSet()) {
            walk.ended = true;
            walk.endedStart = winStart;
            return walk;
        }
        // The comparison is strict. If the range ends exactly at midnight, the window up to that
        // midnight is not the last, and one more follows whose start and end are both that
        // midnight.
        const bool last = nextBoundary > endT;
        const std::wstring winEnd = last ? end : FormatTime(nextBoundary);

        TradeListQuery query;
        query.fields = L"tid";
        query.status = status;
        query.start = winStart;
        query.end = winEnd;
        query.type = kDownloadTradeTypes;
        query.use_has_next = L"false";
        // This first call is made for the total alone, so it asks for one row with a single field.
        // The same query is widened to real pages further down, and only when the total is above
        // zero.
        query.page_size = 1;
        query.page_no = 1;
        int32_t total = 0;
        const ApiResult counted =
            kind == ListKind::Increment
                ? TradesSoldIncrementGetCount(nick, query, &m_stop, total, m_context)
                : TradesSoldGetCount(nick, query, &m_stop, total, m_context);
        if (counted != kApiOk) {
            const wchar_t* call = kind == ListKind::Sold ? L" taobao_trades_sold_get_total_results"
                                  : kind == ListKind::Increment
                                      ? L" taobao_trades_sold_increment_get_total_results"
                                      : L" ";
            m_sink.Log(LogSeverity::Error, L"店铺：" + nick + call + L"下载订单返回错误：" +
                                               g_TradeErrorText.Get() + L"\r\n");
            walk.ended = true;
            walk.endedStart = winStart;
            return walk;
        }
        if (kind == ListKind::Range) {
            m_sink.Log(LogSeverity::Info, L"下载订单记录 " + winStart + L"至" + winEnd +
                                              L"时间段  共" + Number(total) + L"个记录\r\n");
        } else {
            const std::wstring line =
                (kind == ListKind::Sold ? L"下载交易记录 " : L"下载增量交易记录 ") + winStart +
                L"至" + winEnd + L"时间段 共" + Number(total) + L"个订单";
            m_sink.Log(LogSeverity::Info, line);
            m_sink.SetStatus(0, line);
        }

        ApiResult result = kApiOk;
        if (total > 0) {
            query.fields = L"tid,modified,status,created";
            query.use_has_next = L"true";
            query.page_size = kPageSize;
            result = ListWindow(kind, nick, query, total);
        }
        // The window's trades are all written before it counts as stored.
        const ApiResult written = m_writer.FlushWrites();
        // The flush runs even after a failed listing, so pages handed over earlier are settled
        // before the walk ends. The listing's own error is kept in preference to the write's.
        if (result == kApiOk)
            result = written;
        // A lost trade does not end the walk: later windows are still downloaded, and only the
        // earliest one with a loss is remembered.
        if (m_writer.TakeLostTrades() && walk.firstLostStart.empty())
            walk.firstLostStart = winStart;
        if (result != kApiOk) {
            walk.ended = true;
            walk.endedStart = winStart;
            return walk;
        }
        if (last)
            return walk;
        // The new window starts at the very time the previous one ended, so no gap lies between
        // them.
        winStart = FormatTime(nextBoundary);
        nextBoundary += 86400;
    }
}

ApiResult CTradeDownloader::ListWindow(ListKind kind, const std::wstring& nick,
                                       const TradeListQuery& window, int32_t total)
{
    m_counters.windowRows = total;
    m_counters.row = 0;
    m_progress.SetProgressRange(total);
    m_progress.SetProgressPos(0);

    const bool increment = kind == ListKind::Increment;
    const std::wstring pageCall =
        increment ? L" taobao_trades_sold_increment_get_tids" : L" taobao_trades_sold_get_tids";
    // The changes list is read from its last page down: trades changed while
    // it is read move to its end, so no page shifts under the reader.
    const int32_t pageCount = (total + kPageSize - 1) / kPageSize;
    TradeListQuery query = window;
    // The page count rounds up: 161 trades give (161 + 79) / 80 = 3 pages, 160 give 2. The caller
    // passes a total above zero, so there is at least one page. The changes list then goes 3, 2, 1
    // by number alone; the other lists start at 1 and go on until lastPage is set or a page is
    // empty.
    query.page_no = increment ? pageCount : 1;
    ListedPage listed = ListPage(increment, nick, query);
    for (;;) {
        if (m_stop.IsSet())
            return kApiCancelled;
        if (listed.result != kApiOk) {
            m_sink.Log(LogSeverity::Error, L"店铺：" + nick + pageCall + L"下载订单返回错误：" +
                                               listed.errorText + L"\r\n");
            return listed.result;
        }
        // An empty page ends the list whatever "has_next" says.
        const bool more =
            increment ? query.page_no > 1 : (listed.lastPage == 0 && !listed.rows.empty());
        // The page after is listed while this one is stored: a list call is
        // a round trip the details need not wait for.
        std::future<ListedPage> next;
        if (more) {
            query.page_no += increment ? -1 : 1;
            // The task takes its own copy of the query but refers to `nick` and this object. That
            // holds on an early return too, because the destructor of a future from std::async
            // waits for the task to finish.
            next = std::async(std::launch::async, [this, increment, &nick, query] {
                return ListPage(increment, nick, query);
            });
        }
        const ApiResult saved =
            m_writer.SaveTradePage(nick, listed.rows, kind != ListKind::Increment);
        // After a failed save the page listed ahead is discarded unread.
        if (saved != kApiOk || !more)
            return saved;
        // Reached only when `more` was true, so the future holds a task.
        listed = next.get();
    }
}

CTradeDownloader::ListedPage CTradeDownloader::ListPage(bool increment, const std::wstring& nick,
                                                        const TradeListQuery& query)
{
    ListedPage page;
    page.result =
        increment
            ? TradesSoldIncrementGetPage(nick, query, &m_stop, page.rows, page.lastPage, m_context)
            : TradesSoldGetPage(nick, query, &m_stop, page.rows, page.lastPage, m_context);
    // The text is fetched on the thread that made the call, straight after it failed, and travels
    // with the page because ListWindow may log it from another thread.
    if (page.result != kApiOk)
        page.errorText = g_TradeErrorText.Get();
    return page;
}
