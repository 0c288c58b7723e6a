/*
 * Sends one memo or flag change per order number to the platform and logs each outcome. The import
 * job takes its orders from file rows and copies each accepted change into the local trade table;
 * the two typed jobs share one loop over a prepared list and leave that table alone. Each loop
 * looks at stop before an order, not during one, and a failed order does not end the run. Finish
 * closes a run, except when the import file cannot be read.
 */
#include "search/SellerMemoJobs.h"

#include "common/StringHelpers.h"
#include "db/UserDB.h"
#include "net/TradeLevelCalls.h"
#include "search/ImportTitleRow.h"
#include "search/TradeDBWrites.h"

namespace {

// Stop is read after the flush, so a stop that arrives during the last order or the flush itself
// still gives the stopped text, even when each order was handled.
void Finish(const SellerMemoRun& run, const std::wstring& nick, const wchar_t* done,
            const wchar_t* stopped)
{
    FlushShopApiUse(run.context, nick, run.cancel);
    const wchar_t* last = run.stop.IsSet() ? stopped : done;
    run.sink.Log(LogSeverity::Info, last);
    run.sink.SetStatus(0, last);
}

// The error text comes from a global, not from result, so this has to run straight after the
// platform call it reports on.
bool ReportChange(const SellerMemoRun& run, ApiResult result, const std::wstring& nick,
                  const std::wstring& tid)
{
    if (result == kApiOk)
        run.sink.Log(LogSeverity::Info, L"店铺：" + nick + L" 订单号：" + tid + L" 备注修改成功");
    else
        run.sink.Log(LogSeverity::Error, L"店铺：" + nick + L" 订单号：" + tid +
                                             L" 备注修改失败错误：" + g_TradeErrorText.Get());
    return result == kApiOk;
}

bool UpdateMemo(const SellerMemoRun& run, const std::wstring& nick, const std::wstring& tid,
                const std::wstring& memo, int flag)
{
    std::wstring modified;
    return ReportChange(
        run, TradeMemoUpdate(nick, tid, memo, flag, run.cancel, modified, run.context), nick, tid);
}

// The flag goes out twice, as a number and as its caption: flag 2 is sent together with "黄旗".
bool AppendMemo(const SellerMemoRun& run, const std::wstring& nick, const std::wstring& tid,
                const std::wstring& memo, int flag, const std::wstring& operatorId)
{
    std::wstring created;
    return ReportChange(run,
                        TradeMemoAdd(nick, tid, memo, flag, SellerFlagTag(flag), operatorId,
                                     run.cancel, created, run.context),
                        nick, tid);
}

// The list shows the local rows, so what the platform took is stored at once.
void StoreAccepted(const SellerMemoRun& run, const std::wstring& tid, const std::wstring& memo,
                   bool append, int flag)
{
    // A failure here is only logged: the platform has already taken the change, so the job goes on
    // with the next order.
    CUserDB* db = OpenTradeDB(run.context);
    if (db == nullptr || !StoreAcceptedSellerMemo(*db, tid, memo, append, flag))
        run.sink.Log(LogSeverity::Error,
                     L"订单号：" + tid + L" 备注修改成功，但保存到本地数据库失败");
}

// The typed jobs' loop: every non-empty order number until stop is set.
template <typename Change>
void ForEachTypedOrder(const TypedSellerMemoJob& job, const SellerMemoRun& run, Change change)
{
    for (const std::wstring& tid : job.orderNumbers) {
        if (run.stop.IsSet()) {
            run.sink.Log(LogSeverity::Error, kStopTaskLine);
            break;
        }
        if (!tid.empty())
            change(tid);
    }
}

} // namespace

std::vector<std::wstring> SplitTypedOrderNumbers(std::wstring_view text)
{
    // Line breaks and wide commas become plain commas one for one, so "A，B\r\nC" turns into
    // "A,B,,C" and gives an empty third piece. The typed jobs' loop skips such pieces.
    std::wstring commas(text);
    for (wchar_t& c : commas)
        if (c == L'，' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' ||
            c == L'\x85' || c == L'\x2028' || c == L'\x2029')
            c = L',';
    std::vector<std::wstring> pieces;
    SplitString(commas, L",", pieces);
    return pieces;
}

bool IsOrderNumberText(std::wstring_view text)
{
    constexpr std::wstring_view kLargest = L"9223372036854775807";
    if (text.empty() || text.size() > kLargest.size() || text.front() == L'0')
        return false;
    for (wchar_t c : text)
        if (c < L'0' || c > L'9')
            return false;
    // With no leading zero, a shorter number is a smaller one, and at equal length text order
    // equals numeric order. So 9223372036854775808 is refused without a conversion that could
    // overflow.
    return text.size() < kLargest.size() || text <= kLargest;
}

int RunImportSellerMemoJob(SellerMemoImportJob& job, const ImportMessageFn& showMessage,
                           const SellerMemoRun& run)
{
    run.sink.Log(LogSeverity::Info, L"开始修改订单备注");
    CsvRowList rows;
    if (!ImportFileRows(job.filePath, showMessage, rows)) {
        run.sink.Log(LogSeverity::Error, L"解析csv文件失败");
        return 0;
    }
    // Row 0 is the title row. A file with nothing below it sends no change but still ends through
    // Finish.
    for (size_t i = 1; i < rows.size(); ++i) {
        if (run.stop.IsSet()) {
            run.sink.Log(LogSeverity::Error, kStopTaskLine);
            break;
        }
        const std::wstring& tid = CellAt(rows[i], job.orderColumn);
        const std::wstring& memo = CellAt(rows[i], job.memoColumn);
        if (tid.empty()) {
            run.sink.Log(LogSeverity::Error, L"读取订单号为空，跳过一行");
            continue;
        }
        // An empty memo is skipped only when no flag was chosen either; with a flag of 0 or more
        // the row still goes out.
        if (memo.empty() && job.flag == kSellerFlagUnchanged) {
            run.sink.Log(LogSeverity::Info, L"订单" + tid + L"，备注为空，旗帜未选择，则跳过修改");
            continue;
        }
        if (job.append && job.flag <= 0)
            job.flag = 1;
        const bool accepted =
            job.append ? AppendMemo(run, job.shopNick, tid, memo, job.flag, job.operatorId)
                       : UpdateMemo(run, job.shopNick, tid, memo, job.flag);
        // Refused rows are not stored, so the local row keeps its old memo and flag.
        if (accepted)
            StoreAccepted(run, tid, memo, job.append, job.flag);
    }
    Finish(run, job.shopNick, L"完成修改订单备注", L"退出修改订单备注");
    return 0;
}

int RunTypedSellerMemoJob(const TypedSellerMemoJob& job, const SellerMemoRun& run)
{
    run.sink.Log(LogSeverity::Info, L"开始修改订单备注");
    ForEachTypedOrder(job, run, [&](const std::wstring& tid) {
        UpdateMemo(run, job.shopNick, tid, job.memo, job.flag);
    });
    Finish(run, job.shopNick, L"完成修改订单备注", L"退出修改订单备注");
    return 0;
}

int RunHistorySellerMemoAppendJob(const TypedSellerMemoJob& job, const SellerMemoRun& run)
{
    run.sink.Log(LogSeverity::Info, L"开始追加历史订单备注");
    // -1 becomes 0, which SellerFlagTag captions as gray; 3 stays 3.
    const int flag = job.flag < 0 ? 0 : job.flag;
    ForEachTypedOrder(job, run, [&](const std::wstring& tid) {
        AppendMemo(run, job.shopNick, tid, job.memo, flag, job.operatorId);
    });
    Finish(run, job.shopNick, L"完成追加历史订单备注", L"退出追加历史订单备注");
    return 0;
}
