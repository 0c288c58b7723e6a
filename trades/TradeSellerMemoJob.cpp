/*
 * Carries one memo or flag change through a list of trades. RunTradeSellerMemoJob wraps the run in
 * start and end lines, ApplyToTrades hands each trade's stored row to ApplyToTrade, and that makes
 * the platform call, then the matching local write. The order matters: a refused call returns
 * before the database is touched. The mode selects the texts, the call and the local field.
 */
#include "trades/TradeSellerMemoJob.h"

#include "net/TradeLevelCalls.h"
#include "trades/LocalTradeRow.h"

namespace {

struct ModeTexts {
    const wchar_t* title;
    const wchar_t* startLine;
};

// By mode, from Append (1).
constexpr ModeTexts kModeTexts[] = {
    {L"追加卖家备注", L"开始追加卖家备注"},
    {L"修改卖家备注", L"开始修改卖家备注"},
    {L"修改卖家旗帜", L"开始修改卖家旗帜"},
    {L"删除卖家备注", L"开始删除卖家备注"},
};

const ModeTexts& TextsOf(TradeMemoMode mode)
{
    // Modes count from 1 and the table from 0: Flag (3) reads entry 2. A value outside 1 to 4
    // takes the last entry, so 0 gives index -1 and then 3.
    const int index = static_cast<int>(mode) - 1;
    return kModeTexts[index >= 0 && index < 4 ? index : 3];
}

int ApplyToTrade(const TradeSellerMemoJob& job, const std::wstring& tid, const LocalTradeRow& row,
                 CUserDB& db, const TradeOperationRun& run)
{
    const std::wstring title = TradeMemoTitle(job.mode);
    std::wstring memo;
    ApiResult result = kApiOk;
    std::wstring modified;
    switch (job.mode) {
    case TradeMemoMode::Append:
    case TradeMemoMode::Replace:
        // Append joins without a separator: a stored "ab" and the text "cd" give "abcd". The
        // joined text is kept in memo because the local write below stores the same string the
        // platform received.
        memo = job.mode == TradeMemoMode::Append ? row.sellerMemo + job.memo : job.memo;
        result = TradeMemoUpdate(row.sellerNick, tid, memo, -1, run.cancel, modified, run.context);
        break;
    case TradeMemoMode::Flag:
        result =
            TradeMemoUpdate(row.sellerNick, tid, L"", job.flag, run.cancel, modified, run.context);
        break;
    case TradeMemoMode::Clear:
        // memo stays empty in this mode, so the local write below empties the stored memo too.
        result = TradeMemoReset(row.sellerNick, tid, run.cancel, modified, run.context);
        break;
    }
    if (result != kApiOk) {
        run.sink.Log(LogSeverity::Error,
                     L"订单号：" + tid + title + L"失败，错误原因：" + g_TradeErrorText.Get());
        return 0;
    }
    // Flag mode needs its own write: memo is empty there, and storing it would wipe the row's
    // memo.
    const bool stored = job.mode == TradeMemoMode::Flag ? SetLocalSellerFlag(db, row.id, job.flag)
                                                        : SetLocalSellerMemo(db, row.id, memo);
    if (!stored) {
        // The platform holds the change already; the list would show the old value.
        run.sink.Log(LogSeverity::Error,
                     L"订单号：" + tid + title + L"成功，但保存到本地数据库失败");
        return 0;
    }
    run.sink.Log(LogSeverity::Info, L"订单号：" + tid + title + L"成功");
    return 1;
}

} // namespace

const wchar_t* TradeMemoTitle(TradeMemoMode mode)
{
    return TextsOf(mode).title;
}

int RunTradeSellerMemoJob(const TradeSellerMemoJob& job, const TradeOperationRun& run)
{
    return RunWithEndLines(run, TextsOf(job.mode).startLine, L"退出修改", L"完成修改",
                           [&] { return ApplyToTrades(job, run); });
}

int ApplyToTrades(const TradeSellerMemoJob& job, const TradeOperationRun& run)
{
    return ForEachLocalTrade(job.tids, run, L"取消修改任务",
                             [&](const std::wstring& tid, const LocalTradeRow& row, CUserDB& db) {
                                 return ApplyToTrade(job, tid, row, db, run);
                             });
}
