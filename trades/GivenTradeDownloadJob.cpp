/*
 * Downloads trades one after another on the calling thread and stores each by itself, so a stop or
 * an error leaves the trades already written in place. RunGivenTradeDownloadJob picks the way by
 * whether a shop is given; both ways share the loop ForEachGivenId and end in DownloadOneTrade.
 * Results travel back as 1 or 0, and one failed trade turns the run's result to 0 without ending
 * the run.
 */
#include "trades/GivenTradeDownloadJob.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/UserDB.h"
#include "net/QimenCalls.h"
#include "net/TradeFullinfoCalls.h"
#include "search/SellerMemoJobs.h"
#include "trades/LocalTradeRow.h"
#include "trades/TradePageWriter.h"

namespace {

constexpr const wchar_t* kWaitSellerSendGoods = L"WAIT_SELLER_SEND_GOODS";
constexpr const wchar_t* kCancelLine = L"取消下载任务";

template <typename OneId>
int ForEachGivenId(const std::vector<std::wstring>& tids, const TradeOperationRun& run,
                   OneId&& oneId)
{
    int result = 1;
    run.progress.SetProgressRange(static_cast<int>(tids.size()));
    for (const std::wstring& tid : tids) {
        // The stop is looked at before each id; a call already under way is given run.cancel
        // instead.
        if (run.stop.IsSet()) {
            run.sink.Log(LogSeverity::Info, kCancelLine);
            return 0;
        }
        // The result can only fall from 1 to 0, so a later success does not hide an earlier
        // failure: outcomes 1, 0, 1 give 0.
        if (!tid.empty() && oneId(tid) == 0)
            result = 0;
        run.progress.StepProgress();
    }
    return result;
}

} // namespace

int RunGivenTradeDownloadJob(const GivenTradeDownloadJob& job, const TradeOperationRun& run)
{
    run.sink.Log(LogSeverity::Info, L"开始执行下载订单");
    const int result = job.shopNick.empty() ? DownloadGivenTradesOfStoredShops(job.tids, run)
                                            : DownloadGivenTrades(job.shopNick, job.tids, run);
    const std::wstring last = run.stop.IsSet() ? L"退出指定订单信息下载" : L"完成指定订单信息下载";
    run.sink.Log(LogSeverity::Info, last);
    run.sink.SetStatus(0, last);
    // A stop that comes during the last trade is not seen by the loop, which then may return 1, so
    // the flag is read again here.
    return run.stop.IsSet() ? 0 : result;
}

int DownloadGivenTrades(const std::wstring& nick, const std::vector<std::wstring>& tids,
                        const TradeOperationRun& run)
{
    return ForEachGivenId(tids, run, [&](const std::wstring& tid) {
        // Typed text: a piece that is no order number is never sent.
        if (!IsOrderNumberText(tid)) {
            run.sink.Log(LogSeverity::Error, L"【" + tid + L"】不是订单号，未下载\r\n");
            return 0;
        }
        return DownloadOneTrade(nick, tid, GivenTradeMode::InsertOrUpdate, run);
    });
}

int DownloadGivenTradesOfStoredShops(const std::vector<std::wstring>& tids,
                                     const TradeOperationRun& run)
{
    return ForEachGivenId(tids, run, [&](const std::wstring& tid) {
        CUserDB* db = OpenTradeDB(run.context);
        LocalTradeRow row;
        // A database that did not open counts as a failed lookup, not as NotStored, because
        // NotStored passes below as a success without a line.
        const LocalTradeLookup found =
            db != nullptr ? FindLocalTradeRow(*db, tid, row) : LocalTradeLookup::Failed;
        if (found == LocalTradeLookup::NotStored)
            return 1;
        if (found == LocalTradeLookup::Failed) {
            run.sink.Log(LogSeverity::Error, tid + L" 读取本地订单失败\r\n");
            return 0;
        }
        return DownloadOneTrade(row.sellerNick, tid, GivenTradeMode::Update, run);
    });
}

int DownloadOneTrade(const std::wstring& nick, const std::wstring& tid, GivenTradeMode mode,
                     const TradeOperationRun& run)
{
    CUserDB* db = OpenTradeDB(run.context);
    if (db == nullptr) {
        run.sink.Log(LogSeverity::Error, tid + L" 无法打开订单数据库\r\n");
        return 0;
    }
    // Mode Update makes no lookup: Changed stands for "already stored" and makes insert false
    // below.
    TradeChange change = TradeChange::Changed;
    if (mode == GivenTradeMode::InsertOrUpdate) {
        change = db->CheckTradeChanged(tid, L"", L"");
        if (change == TradeChange::Failed) {
            // Unknown is not "new": an insert could duplicate a stored trade.
            run.sink.Log(LogSeverity::Error, tid + L" 读取本地订单失败\r\n");
            return 0;
        }
    }
    const bool insert = change == TradeChange::NotStored;
    TradeRecord record;
    OrderItemList orders;
    // The details are fetched before anything is written, so a failed call leaves the stored trade
    // as it was.
    if (TradeFullinfoGet(nick, tid, run.cancel, record, orders, run.context) != kApiOk) {
        const wchar_t* format = insert ? L" --------taobao_trade_fullinfo_get下载失败【"
                                       : L" ----------taobao_trade_get下载失败【";
        run.sink.Log(LogSeverity::Error, tid + format + g_TradeErrorText.Get() + L"】\r\n");
        return 0;
    }
    run.sink.Log(LogSeverity::Info, tid + L" ------ " + record.buyer_nick + L" ----- " +
                                        record.modified +
                                        (insert ? L"-----新增\r\n" : L"-----更新\r\n"));
    if (!CTradePageWriter::WriteInTransaction(
            *db, CTradePageWriter::TradeWriteSql(change, tid, record, orders))) {
        run.sink.Log(LogSeverity::Error, tid + L" 保存订单到数据库失败，订单未保存\r\n");
        return 0;
    }
    // Reached only after the write succeeded, so no event names a trade that was not saved. An
    // updated trade raises none, even if its status has only now become this one.
    if (insert && record.status == kWaitSellerSendGoods) {
        ProduceQimenEvent(nick, tid, L"QIMEN_ERP_TRANSFER", run.context);
        ProduceQimenEvent(nick, tid, L"QIMEN_ERP_CHECK", run.context);
    }
    return 1;
}
