/*
 * Walks each shop's relay list page by page and stores what changed since the shop's last saved
 * time. RunShops picks the start time, DownloadShop asks for the count and then the pages, and
 * SaveRelayTrades turns one page into a single batch of SQL. Two members carry state between the
 * pages of a shop: the newest usable change time of the committed pages, and a flag that freezes
 * that time once a trade is refused. The time reaches the user configuration only after the page
 * loop, so pages must be committed before it moves.
 */
#include "trades/RelayTradeDownloader.h"

#include "common/CalendarDays.h"
#include "common/JsonReadHelpers.h"
#include "common/TextConversion.h"
#include "db/UserDB.h"
#include "net/AnswerValues.h"
#include "net/DaxRequests.h"
#include "net/FullTradeCheck.h"
#include "net/FullTradeParser.h"
#include "net/QimenCalls.h"
#include "net/SecurityEvents.h"
#include "trades/TradePageWriter.h"

#include <set>

namespace {

// The page request takes a page number but no size, so this value has to match the page size the
// relay answers with. A different value would make the computed page count too small or too large.
constexpr int kRelayPageSize = 80;
constexpr const wchar_t* kWaitSellerSendGoods = L"WAIT_SELLER_SEND_GOODS";

std::wstring ShopError(const std::wstring& nick, const wchar_t* method)
{
    return L"店铺：" + nick + L" " + method + L"下载订单返回错误：" + g_DaxErrorText.Get() +
           L"\r\n";
}

std::wstring TradeLine(const TradeRecord& record, const wchar_t* outcome)
{
    return record.tid + L" ------ " + record.buyer_nick + L" ----- " + record.modified + outcome;
}

bool HasElements(const cJSON* list)
{
    return list != nullptr && list->child != nullptr;
}

// Why the element's change time cannot start the next download; empty when
// it can. Exact date-time texts compare as their times.
std::wstring RelayTimeRefusal(const std::wstring& modified, const std::wstring& latest)
{
    // The format test has to come first: the text comparison below orders times correctly only
    // when both sides have the same exact layout.
    if (!IsExactDateTimeText(WideToUtf8A(modified)))
        return L"返回的订单变更时间不可读：" + modified + L"，下次下载不从它开始\r\n";
    if (modified > latest)
        return L"返回的订单变更时间晚于本机时间：" + modified + L"，下次下载不从它开始\r\n";
    return {};
}

} // namespace

CRelayTradeDownloader::CRelayTradeDownloader(const TradeOperationRun& run,
                                             std::function<TimeValue()> now)
    : m_run(run), m_now(std::move(now))
{
}

int CRelayTradeDownloader::RunShops(const std::vector<std::wstring>& shops)
{
    IJobSink& sink = m_run.sink;
    sink.Log(LogSeverity::Info, L"开始执行下载订单，店铺个数：" + std::to_wstring(shops.size()));
    for (const std::wstring& nick : shops) {
        sink.Log(LogSeverity::Info, L"开始执行下载店铺" + nick + L"的订单");
        if (CUserDB* db = OpenTradeDB(m_run.context)) {
            std::wstring start = db->GetLastRdsDownloadTime(nick);
            if (start.empty())
                start = FormatTime(m_now() - kRelayFirstStartSeconds);
            DownloadShop(nick, start);
        } else {
            sink.Log(LogSeverity::Error, L"店铺：" + nick + L" 无法打开订单数据库\r\n");
        }
        sink.Log(LogSeverity::Info, L"店铺" + nick + L"的订单下载完成");
    }
    const std::wstring last = m_run.stop.IsSet() ? L"退出下载店铺订单" : L"完成下载店铺订单";
    sink.Log(LogSeverity::Info, last);
    sink.SetStatus(0, last);
    return 0;
}

int CRelayTradeDownloader::DownloadShop(const std::wstring& nick, const std::wstring& start)
{
    // One downloader serves all shops in turn. Without this reset, the previous shop's newest time
    // would be saved under this shop, or its refusal would freeze this shop's time.
    m_newestModified.clear();
    m_refusedTrade = false;
    const PlatformCallContext& context = m_run.context;
    JsonItemRef count;
    if (ExecuteDaxRequest(g_DaxErrorText, kDaxKindRelayedTrades, nick,
                          BuildDaxJdpTbTradesCountGetRequest(nick, start, *context.credentials),
                          m_run.cancel, count, *context.dax) != kApiOk) {
        m_run.sink.Log(LogSeverity::Error, ShopError(nick, L"dax_trades_count_get"));
        return 0;
    }
    const int total = AnswerInt(count, "total_results");
    const std::wstring totalLine =
        L"下载增量交易记录 " + start + L"至当前时间段 共" + std::to_wstring(total) + L"个订单";
    m_run.sink.Log(LogSeverity::Info, totalLine);
    m_run.sink.SetStatus(0, totalLine);
    int result = 1;
    if (total > 0) {
        m_run.progress.SetProgressRange(total);
        m_run.progress.SetProgressPos(0);
        // Rounds up so that a partly filled last page is fetched: 161 trades give (161 + 79) / 80
        // = 3 pages, and exactly 80 give 159 / 80 = 1.
        const int pages = (total + kRelayPageSize - 1) / kRelayPageSize;
        for (int page = 1; page <= pages; ++page) {
            if (m_run.stop.IsSet())
                return 0;
            JsonItemRef answer;
            const ApiResult code = ExecuteDaxRequest(
                g_DaxErrorText, kDaxKindRelayedTrades, nick,
                BuildDaxJdpTbTradesGetRequest(nick, start, page, *context.credentials),
                m_run.cancel, answer, *context.dax);
            // Borrowed, not owned: the list node belongs to answer, which therefore has to live as
            // long as trades does.
            const JsonItemRef trades(code == kApiOk
                                         ? JsonFindItem(answer, "trade", false, kJsonUnlimitedDepth)
                                         : nullptr,
                                     false);
            if (!HasElements(trades.Get())) {
                // A successful call with an empty page has no error of its own, so one is set
                // here. Otherwise the line below would show whatever text an earlier call left.
                if (code == kApiOk)
                    g_DaxErrorText.Set(L"没有返回订单");
                m_run.sink.Log(LogSeverity::Error, ShopError(nick, L"dax_trades_get"));
                break;
            }
            if (!SaveRelayTrades(nick, trades)) {
                result = 0;
                break;
            }
        }
    }
    // Runs after a normal end and after a failed page alike, so the pages already committed still
    // count. A stop returns from inside the loop and skips this, leaving the old start time for
    // the next run. An empty value means no usable time was found, and the stored one is kept.
    if (!m_newestModified.empty())
        if (CUserDB* db = OpenTradeDB(context))
            db->SetUserConfig(nick, kRelayDownloadTimeKey, m_newestModified, 2);
    m_run.sink.Log(LogSeverity::Info, L"下载订单完成");
    return m_refusedTrade ? 0 : result;
}

bool CRelayTradeDownloader::SaveRelayTrades(const std::wstring& nick, const JsonItemRef& trades)
{
    CUserDB* db = OpenTradeDB(m_run.context);
    if (db == nullptr) {
        m_run.sink.Log(LogSeverity::Error, L"店铺：" + nick + L" 无法打开订单数据库\r\n");
        return false;
    }
    // A working copy: each early return below leaves the member at the last committed page, so a
    // page that was not written cannot move the next start.
    std::wstring pageNewest = m_newestModified;
    // A non-time or a time still to come would be the next run's start and
    // skip every trade until then; the elements' order is the relay's, so
    // the latest usable one is kept, not the last.
    const std::wstring latest = FormatTime(m_now() + kRelayClockAllowanceSeconds);
    std::wstring statements;
    std::vector<std::wstring> announce;
    std::set<std::wstring> inPage; // a tid listed twice is inserted once
    for (cJSON* element = trades.Get()->child; element != nullptr; element = element->next) {
        const JsonItemRef item(element, false);
        // Remembered so that a refusal can undo this element's step. With 10:00 reached and a
        // refused trade at 10:05, the value goes back to 10:00, and a later element at 10:10 no
        // longer raises it.
        const std::wstring before = pageNewest;
        // After the first refusal, change times are neither read nor logged for the rest of the
        // shop, later pages included, because the flag is a member.
        if (!m_refusedTrade) {
            const std::wstring modified = AnswerText(item, "jdp_modified");
            const std::wstring refusal = RelayTimeRefusal(modified, latest);
            if (!refusal.empty())
                m_run.sink.Log(LogSeverity::Error, refusal);
            else if (modified > pageNewest)
                pageNewest = modified;
        }
        // Stepped before any skip, so passed-over elements also move the bar towards the total.
        m_run.progress.StepProgress();
        // The trade is JSON kept as text inside the element and needs its own parse. That tree is
        // owned by response for this round of the loop, and trade only points into it. Text that
        // does not parse or holds no trade is passed over, and the page goes on.
        const cJSON* text = cJSON_GetObjectItemCaseSensitive(element, "jdp_response");
        const JsonItemRef response(cJSON_IsString(text) ? cJSON_Parse(text->valuestring) : nullptr,
                                   true);
        const JsonItemRef trade(response.Get() != nullptr
                                    ? JsonFindItem(response, "trade", false, kJsonUnlimitedDepth)
                                    : nullptr,
                                false);
        if (trade.Get() == nullptr)
            continue;
        const std::wstring tid = JsonItemToString(
            cJSON_IsObject(trade.Get()) ? cJSON_GetObjectItemCaseSensitive(trade.Get(), "tid")
                                        : nullptr);
        if (tid.empty())
            continue;
        TradeRecord record;
        OrderItemList orders;
        std::wstring refusal = FullTradeRefusal(trade.Get(), tid);
        // Parsing is tried only when the check found nothing to refuse. A result of 0 is turned
        // into a refusal of its own.
        if (refusal.empty() && ParseFullTrade(nick, trade, L"", L"", record, orders) == 0)
            refusal = kOrderCountOutOfRange;
        if (!refusal.empty()) {
            // Listed again next time: the stored time stays before it.
            m_run.sink.Log(LogSeverity::Error, tid + L" 订单未保存：" + refusal + L"\r\n");
            if (!m_refusedTrade)
                pageNewest = before;
            m_refusedTrade = true;
            continue;
        }
        ReportOrderEvent(nick, record.tid);
        TradeChange change = db->CheckTradeChanged(record.tid, record.modified, record.status);
        if (change == TradeChange::Failed) {
            // Unknown is not "new": an insert could duplicate a stored trade.
            m_run.sink.Log(LogSeverity::Error,
                           record.tid + L" 读取本地订单失败，本页订单未保存\r\n");
            return false;
        }
        // The lookup sees the database as it was before this batch, so a second copy of a new tid
        // is also reported as not stored. The failed set insert turns it into an update, which
        // follows the first copy's insert in the same transaction.
        if (change == TradeChange::NotStored && !inPage.insert(record.tid).second)
            change = TradeChange::Changed;
        if (change == TradeChange::Unchanged) {
            m_run.sink.Log(LogSeverity::Info, TradeLine(record, L"-----订单没变化，跳过\r\n"));
            continue;
        }
        const bool insert = change == TradeChange::NotStored;
        m_run.sink.Log(LogSeverity::Info,
                       TradeLine(record, insert ? L"-----新增\r\n" : L"-----更新\r\n"));
        statements += CTradePageWriter::TradeWriteSql(change, record.tid, record, orders);
        // Only newly inserted trades waiting for shipment are collected. An update is not
        // announced, even when it brings the trade into that status.
        if (insert && record.status == kWaitSellerSendGoods)
            announce.push_back(record.tid);
    }
    // A page with nothing to write skips the transaction and still counts as saved, so its change
    // times are taken over below.
    if (!statements.empty() && !CTradePageWriter::WriteInTransaction(*db, statements)) {
        m_run.sink.Log(LogSeverity::Error,
                       L"店铺：" + nick + L" 保存订单到数据库失败，本页订单未保存\r\n");
        return false;
    }
    // Reached only after the commit. The events follow it too, so a trade is not announced when
    // its page failed to be stored.
    m_newestModified = pageNewest;
    for (const std::wstring& tid : announce) {
        ProduceQimenEvent(nick, tid, L"QIMEN_ERP_TRANSFER", m_run.context);
        ProduceQimenEvent(nick, tid, L"QIMEN_ERP_CHECK", m_run.context);
    }
    return true;
}
