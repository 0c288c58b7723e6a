/*
 * Fetches the full details of listed trades and stores them in batched transactions. SaveTradePage
 * compares a page with the database, sends a request for each new or changed trade, waits for the
 * answers and hands them to the write thread, which commits them while the next page is fetched.
 * m_writeLock guards the queue and its flags, and m_writeChanged signals in both directions;
 * m_open counts unanswered requests. A successful SaveTradePage therefore does not mean the page
 * is committed: FlushWrites must be called before a window counts as stored, and before
 * destruction.
 */
#include "trades/TradePageWriter.h"

#include "common/JsonReadHelpers.h"
#include "common/TextConversion.h"
#include "db/OrderStatements.h"
#include "db/TradeStatements.h"
#include "net/FullTradeCheck.h"
#include "net/FullTradeParser.h"
#include "net/QimenCalls.h"
#include "net/SecurityEvents.h"
#include "net/TradeFullinfoCalls.h"

#include <future>
#include <utility>

namespace {

constexpr const wchar_t* kWaitSellerSendGoods = L"WAIT_SELLER_SEND_GOODS";
constexpr const wchar_t* kNoTradeInAnswer = L"返回的数据中没有可读的订单";

std::wstring Counter(int32_t value)
{
    return std::to_wstring(value);
}

} // namespace

// The write thread starts during construction and uses the lock, the queue and the flags at once,
// so those members must be declared before m_writeThread.
CTradePageWriter::CTradePageWriter(IJobSink& sink, IJobProgress& progress, ManualResetEvent& stop,
                                   const PlatformCallContext& context,
                                   TradeDownloadCounters& counters)
    : m_sink(sink), m_progress(progress), m_stop(stop), m_context(context), m_counters(counters),
      m_writeThread([this] { WriteWhatWaits(); })
{
}

CTradePageWriter::~CTradePageWriter()
{
    {
        // Set under the lock, so the write thread cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(m_writeLock);
        m_ending = true;
    }
    m_writeChanged.notify_all();
    // The join comes before m_announcing is touched, because the write thread assigns it. The
    // announcing task uses this object and must end first too; wait() is used since get() could
    // throw out of a destructor.
    m_writeThread.join();
    if (m_announcing.valid())
        m_announcing.wait();
}

// Row 3 of 80 in window 2 of 5 reads "[3/80]-[2/5]-- tid -- time -- outcome".
std::wstring CTradePageWriter::TradeLine(const FullinfoRequestContext& context,
                                         const std::wstring& outcome)
{
    return L"[" + Counter(context.row) + L"/" + Counter(context.windowRows) + L"]-" +
           context.windowLabel + L"-- " + context.tid + L" -- " + context.timeText + L" -- " +
           outcome + L"\r\n";
}

ApiResult CTradePageWriter::SaveTradePage(const std::wstring& nick, const TradeListRows& rows,
                                          bool useCreated)
{
    CUserDB* db = OpenTradeDB(m_context);
    if (db == nullptr) {
        m_sink.Log(LogSeverity::Error, L"店铺：" + nick + L" 无法打开订单数据库\r\n");
        return kTradePageNotStored;
    }
    const std::wstring windowLabel =
        L"[" + Counter(m_counters.window) + L"/" + Counter(m_counters.windows) + L"]";
    // A write that ended refused ends the window: no more is asked for.
    if (TakeRefusal() != kApiOk) {
        // The refusal was cleared when it was taken, and this flush's result is dropped as well:
        // the page fails either way.
        FlushWrites();
        return kTradePageNotStored;
    }
    // A trade still waiting to be written is compared with what it will be.
    bool flush = false;
    {
        std::lock_guard lock(m_writeLock);
        // The queue belongs to one database at a time. On the first page m_waitingDB differs from
        // `db`, so an empty queue is flushed and the pointer set.
        flush = m_waitingDB != db;
        for (const auto& row : rows)
            flush = flush || m_waitingTids.contains(row->tid) || m_writingTids.contains(row->tid);
    }
    if (flush) {
        if (FlushWrites() != kApiOk)
            return kTradePageNotStored;
        std::lock_guard lock(m_writeLock);
        // Changed only after a flush has emptied the queue, because the write thread uses this one
        // pointer for its whole batch.
        m_waitingDB = db;
    }
    std::vector<CUserDB::ListedTrade> listed;
    listed.reserve(rows.size());
    for (const auto& row : rows)
        listed.push_back({row->tid, row->modified, row->status});
    // The answers are in the order of the rows: changes[i] belongs to rows[i].
    const std::vector<TradeChange> changes =
        CUserDB::CheckTradesChanged(ComparingConnection(*db), listed);
    {
        // The new count releases a write that is waiting in AwaitComparison.
        std::lock_guard lock(m_writeLock);
        ++m_comparisons;
    }
    m_writeChanged.notify_all();
    ApiResult result = kApiOk;
    Contexts contexts;
    std::unordered_set<std::wstring> asked;
    for (size_t index = 0; index < rows.size(); ++index) {
        const auto& row = rows[index];
        ++m_counters.row;
        const TradeChange change = changes[index];
        // A detail request waits for its slot before the stop is read: none
        // goes out once the stop is set.
        if (change == TradeChange::NotStored || change == TradeChange::Changed)
            m_open.WaitBelow(kMaxRequestsInFlight);
        if (m_stop.IsSet()) {
            result = kApiCancelled;
            m_sink.Log(LogSeverity::Info, L"取消下载任务");
            break;
        }
        const std::wstring& timeText = useCreated ? row->created : row->modified;
        // A tid listed twice is asked for once: two inserts would fail the page.
        if (!asked.insert(row->tid).second) {
            // A repeated tid still moves the row counter and the bar, as both are measured against
            // the number of listed rows.
            m_progress.StepProgress();
            continue;
        }
        if (change == TradeChange::Failed) {
            // Unknown is not "new": an insert could duplicate a stored trade.
            m_sink.Log(LogSeverity::Error,
                       L"店铺：" + nick + L" 读取本地订单" + row->tid + L"失败\r\n");
            result = kTradePageNotStored;
            break;
        }
        if (change == TradeChange::Unchanged) {
            m_sink.Log(LogSeverity::Info, L"[" + Counter(m_counters.row) + L"/" +
                                              Counter(m_counters.windowRows) + L"]-" + windowLabel +
                                              L"-- " + row->tid + L" -- " + timeText +
                                              L" -- 无变化，跳过\r\n");
        } else {
            auto context = std::make_unique<FullinfoRequestContext>();
            context->writer = this;
            context->change = change;
            context->nick = nick;
            context->tid = row->tid;
            context->timeText = timeText;
            context->windowLabel = windowLabel;
            context->row = m_counters.row;
            context->windowRows = m_counters.windowRows;
            // Counted before the call, since the answer may arrive on another thread before the
            // call returns, and its Done must not precede this Add.
            m_open.Add();
            result = TradeFullinfoGetAsync(nick, row->tid, &CTradePageWriter::OnFullinfoReceived,
                                           context.get(), &m_stop, m_context);
            if (result != kApiOk) {
                // Not queued: no callback will come.
                m_open.Done();
                m_lostTrades = true;
                m_sink.Log(LogSeverity::Error, L"店铺：" + nick +
                                                   L" taobao_trade_fullinfo_get下载订单返回错误：" +
                                                   g_TradeErrorText.Get() + L"\r\n");
            }
            // The callback holds a raw pointer to the context. Moving the unique_ptr, or growing
            // the vector, leaves the object itself where it is.
            contexts.push_back(std::move(context));
        }
        m_progress.StepProgress();
        if (result != kApiOk)
            break;
    }
    // The earlier writes' trades are freed while this page's details are
    // answered.
    Contexts written;
    {
        std::lock_guard lock(m_writeLock);
        // Swapped out under the lock and freed outside it, so the write thread is not held up by
        // the destructors.
        written.swap(m_written);
    }
    written.clear();
    // Also after a stop: no callback may outlive its context.
    m_open.WaitAll();
    // HandOver must stay the left operand: the answered trades are queued even when the page has
    // already failed or was cancelled. An earlier error is kept over a refused write.
    if (!HandOver(contexts) && result == kApiOk)
        result = kTradePageNotStored;
    if (result != kApiOk) {
        // A stop after 30 of 80 requests still stores those of the 30 that were answered, then
        // returns kApiCancelled; a failed write takes precedence over that result.
        const ApiResult written = FlushWrites();
        return written != kApiOk ? written : result;
    }
    return result;
}

CSQLite3DBEx& CTradePageWriter::ComparingConnection(CUserDB& db)
{
    // The read connection is kept until another database comes in. If opening it fails, that is
    // remembered too, and comparisons use the main connection.
    if (m_comparingOf != &db) {
        m_comparing = db.OpenReadConnection();
        m_comparingOf = &db;
    }
    return m_comparing ? *m_comparing : db;
}

void CTradePageWriter::WriteWhatWaits()
{
    std::unique_lock lock(m_writeLock);
    for (;;) {
        // Small pages gather until a full transaction's worth waits; a flush writes whatever is
        // there. Ending takes precedence over both, and trades still queued then are not written.
        m_writeChanged.wait(lock, [this] {
            return m_ending || m_waiting.size() >= kTradesPerTransaction ||
                   (m_flushing && !m_waiting.empty());
        });
        if (m_ending)
            return;
        Contexts batch = std::move(m_waiting);
        m_waiting.clear();
        // The tids change sets within the same hold of the lock as their trades leave the queue,
        // so SaveTradePage finds a tid in one set or the other until its write has ended.
        m_writingTids = std::move(m_waitingTids);
        m_waitingTids.clear();
        CUserDB* db = m_waitingDB;
        // During the write the queue may be empty, and this flag keeps FlushWrites from taking
        // that for finished. The lock is released meanwhile so that pages can be handed over.
        m_writeRuns = true;
        lock.unlock();
        const ApiResult result = WritePage(*db, batch);
        lock.lock();
        m_written.insert(m_written.end(), std::make_move_iterator(batch.begin()),
                         std::make_move_iterator(batch.end()));
        m_writeRuns = false;
        m_writingTids.clear();
        // The first refusal is kept until someone takes it; a later successful batch does not
        // erase it.
        if (result != kApiOk && m_refusal == kApiOk)
            m_refusal = result;
        m_writeChanged.notify_all();
    }
}

bool CTradePageWriter::HandOver(Contexts& contexts)
{
    std::unique_lock lock(m_writeLock);
    for (auto& context : contexts)
        if (context->success == 1) {
            // Contexts without success stay behind with the caller. The tid is copied before the
            // move, which leaves a null pointer in the caller's vector.
            m_waitingTids.insert(context->tid);
            m_waiting.push_back(std::move(context));
        }
    m_writeChanged.notify_all();
    // Tells AwaitComparison not to wait: no comparison can come from this thread while it is held
    // here. The lock is kept from the notification until the wait, so the woken thread sees the
    // flag.
    m_pagesWait = true;
    // This limits how many fetched trades pile up in memory when writing is slower than fetching.
    // A refusal also ends the wait, and taking it below means it is reported once.
    m_writeChanged.wait(
        lock, [this] { return m_waiting.size() < kMaxTradesWaiting || m_refusal != kApiOk; });
    m_pagesWait = false;
    return std::exchange(m_refusal, kApiOk) == kApiOk;
}

void CTradePageWriter::AwaitComparison()
{
    std::unique_lock lock(m_writeLock);
    const uint64_t seen = m_comparisons;
    // The wait ends with the next comparison, when the page thread is itself waiting, at
    // destruction, or after kCommitWaitForComparison, so a write is not held up for good when no
    // further page comes.
    m_writeChanged.wait_for(lock, kCommitWaitForComparison, [this, seen] {
        return m_comparisons != seen || m_pagesWait || m_ending;
    });
}

ApiResult CTradePageWriter::TakeRefusal()
{
    std::lock_guard lock(m_writeLock);
    return std::exchange(m_refusal, kApiOk);
}

ApiResult CTradePageWriter::FlushWrites()
{
    ApiResult result = kApiOk;
    {
        std::unique_lock lock(m_writeLock);
        m_flushing = m_pagesWait = true;
        m_writeChanged.notify_all();
        // Both conditions are needed: an empty queue alone may only mean that its trades are being
        // written right now.
        m_writeChanged.wait(lock, [this] { return m_waiting.empty() && !m_writeRuns; });
        m_flushing = m_pagesWait = false;
        result = std::exchange(m_refusal, kApiOk);
    }
    // The write thread is idle until more is handed over: the last
    // announcements are the job's to wait for.
    if (m_announcing.valid())
        m_announcing.get();
    return result;
}

ApiResult CTradePageWriter::WritePage(CUserDB& db, const Contexts& contexts)
{
    // Only fetched trades are handed over to be written.
    std::vector<const SqlScript*> scripts;
    // The scripts are borrowed from the contexts, which the write thread keeps alive throughout
    // the call. The whole batch is one transaction, so it can hold trades of several pages.
    for (const auto& context : contexts)
        scripts.push_back(&context->statements);
    if (!db.ExecScriptsInTransaction(scripts, [this] { AwaitComparison(); })) {
        // The database rolled the page back: none of its trades is stored.
        m_sink.Log(LogSeverity::Error, L"店铺：" + contexts.front()->nick +
                                           L" 保存订单到数据库失败，本页订单未保存\r\n");
        return kTradePageNotStored;
    }
    // Collected only after the transaction succeeded, so no rolled-back trade is announced. Nick
    // and tid are copied because the contexts may be freed while the announcing task still runs.
    std::vector<std::pair<std::wstring, std::wstring>> announced;
    for (const auto& context : contexts)
        if (context->announce)
            announced.emplace_back(context->nick, context->tid);
    if (announced.empty())
        return kApiOk;
    // Building and signing two requests per trade held up the next write:
    // they are queued on a thread of their own, after the earlier trades'.
    if (m_announcing.valid())
        m_announcing.get();
    m_announcing = std::async(std::launch::async, [this, announced = std::move(announced)] {
        for (const auto& [nick, tid] : announced) {
            ProduceQimenEvent(nick, tid, L"QIMEN_ERP_TRANSFER", m_context);
            ProduceQimenEvent(nick, tid, L"QIMEN_ERP_CHECK", m_context);
        }
    });
    return kApiOk;
}

// Runs once for a queued request, possibly beside other callbacks, and touches only its own
// context and the writer. Done() must be the last step: after it SaveTradePage may go on and free
// the context.
void CTradePageWriter::OnFullinfoReceived(ApiResult code, cJSON* json, void* userData,
                                          const wchar_t* errorText)
{
    auto& context = *static_cast<FullinfoRequestContext*>(userData);
    CTradePageWriter& writer = *context.writer;
    std::wstring refusal;
    TradeRecord record;
    OrderItemList orders;
    if (code != kApiOk) {
        refusal = errorText != nullptr ? errorText : L"";
    } else {
        const cJSON* found =
            JsonFindItem(JsonItemRef(json, false), "trade", false, kJsonUnlimitedDepth);
        refusal = found == nullptr ? kNoTradeInAnswer : FullTradeRefusal(found, context.tid);
        // Parsing is tried only on a trade that was found and passed the check; a parse result of
        // 0 becomes the refusal text for the order count.
        if (refusal.empty() &&
            ParseFullTrade(context.nick, JsonItemRef(const_cast<cJSON*>(found), false), L"", L"",
                           record, orders) == 0)
            refusal = kOrderCountOutOfRange;
    }
    if (!refusal.empty()) {
        // Not stored, and the stored row stays as it was: the window must not
        // count as complete, or the stored download time would pass over the
        // trade for good.
        writer.m_lostTrades = true;
        writer.m_sink.Log(
            LogSeverity::Error,
            TradeLine(context, L"taobao_trade_fullinfo_get下载失败【" + refusal + L"】"));
        writer.m_open.Done();
        return;
    }

    if (context.change == TradeChange::NotStored) {
        writer.m_sink.Log(LogSeverity::Info, TradeLine(context, L"新增"));
        // Only new trades waiting for shipment are marked; WritePage reads the mark once the trade
        // is committed.
        context.announce = record.status == kWaitSellerSendGoods;
    } else {
        writer.m_sink.Log(LogSeverity::Info, TradeLine(context, L"更新"));
    }
    // The SQL is built and converted here, so the write thread has nothing left to do but run it.
    context.statements =
        SqlScript(WideToUtf8A(TradeWriteSql(context.change, context.tid, record, orders)));
    context.success = 1;
    ReportOrderEvent(context.nick, context.tid);
    CountShopApiCall(writer.m_context, context.nick, TopApiCounter::PropImg, &writer.m_stop);
    writer.m_open.Done();
}

// The trade's statement comes first and those of its orders follow in the same script, so they are
// stored or rolled back together. An update addresses each order by the trade's tid and its own
// oid.
std::wstring CTradePageWriter::TradeWriteSql(TradeChange change, const std::wstring& tid,
                                             TradeRecord& record, OrderItemList& orders)
{
    std::wstring sql;
    if (change == TradeChange::NotStored) {
        sql = BuildTradeInsertSql(L"", record);
        for (auto& order : orders)
            sql += PrepareOrderInsertSql(L"", *order);
    } else {
        sql = BuildTradeUpdateSql(tid, L"", record);
        for (const auto& order : orders)
            sql += BuildOrderUpdateSql(tid, order->oid, L"", *order);
    }
    return sql;
}

// The statements must end with a semicolon, since "commit;" is appended directly. An empty text
// runs an empty transaction, and a result of zero also counts as success.
bool CTradePageWriter::WriteInTransaction(CUserDB& db, const std::wstring& statements)
{
    return db.ExecDML(WideToUtf8A(L"begin transaction;" + statements + L"commit;")) >= 0;
}
