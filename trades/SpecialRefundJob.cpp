/*
 * Agrees to the waiting refund applications of each shop, one shop after the other. RefundShop
 * first asks for a count, derives the pages from it and then handles each downloaded record before
 * fetching the next page. A failed listing ends only the current shop, while a failed agreement
 * ends only that one application.
 */
#include "trades/SpecialRefundJob.h"

#include "net/AnswerValues.h"
#include "net/RefundCalls.h"
#include "trades/TradeDownloader.h"

namespace {

constexpr int32_t kRefundPageSize = 80;
constexpr const wchar_t* kRefundRefusedText = L"平台未同意退款";

// Serves both the count and the page requests, so both use the same filter and the page count fits
// the list being walked.
RefundQuery WaitingRefunds(int32_t pageSize, int32_t pageNo)
{
    return {L"refund_id,tid,title,buyer_nick,seller_nick,total_fee,status,created,refund_fee",
            L"WAIT_SELLER_AGREE",
            L"",
            kDownloadTradeTypes,
            pageSize,
            pageNo};
}

std::wstring ShopLine(const std::wstring& nick, const std::wstring& text)
{
    return L"店铺：" + nick + L" " + text + L"\r\n";
}

} // namespace

std::wstring SpecialRefundQuestion(size_t shopCount)
{
    return L"将对" + std::to_wstring(shopCount) +
           L"个已登录店铺的全部等待卖家同意的退款申请执行同意退款，确定要继续吗？";
}

int RunSpecialRefundJob(const std::vector<std::wstring>& shopNicks, const TradeOperationRun& run)
{
    return RunWithEndLines(run, L"开始自动退款", L"退出自动退款", L"完成自动退款", [&] {
        // The loop has no stop test of its own. After a stop, each remaining shop enters
        // RefundShop, logs its cancel line and returns.
        for (const std::wstring& nick : shopNicks)
            RefundShop(nick, run);
        return 0;
    });
}

void RefundShop(const std::wstring& nick, const TradeOperationRun& run)
{
    if (run.stop.IsSet()) {
        run.sink.Log(LogSeverity::Error, L"取消自动退款");
        return;
    }
    CTaobaoClient& client = *run.context.top;
    const CCredentialList& credentials = *run.context.credentials;
    JsonItemRef count;
    // One record on one page is enough here, because only the total in the answer is used.
    if (RefundsApplyGetPage(nick, WaitingRefunds(1, 1), run.cancel, count, client, credentials) !=
        kApiOk) {
        run.sink.Log(LogSeverity::Error,
                     ShopLine(nick, L"下载退款单返回错误：" + g_RefundErrorText.Get()));
        return;
    }
    const int total = AnswerInt(count, "total_results");
    run.sink.Log(LogSeverity::Info,
                 L"下载店铺：" + nick + L"退款单记录  共" + std::to_wstring(total) + L"个记录\r\n");
    if (total <= 0)
        return;
    run.progress.SetProgressRange(total);
    run.progress.SetProgressPos(0);
    // With 200 applications this gives (200 + 79) / 80 = 3 pages. Page 3 holds the last 40, and
    // agreeing to them leaves pages 2 and 1 as they were.
    const int pages = (total + kRefundPageSize - 1) / kRefundPageSize;
    for (int page = pages; page >= 1; --page) {
        if (run.stop.IsSet()) {
            run.sink.Log(LogSeverity::Error, L"取消自动退款任务");
            return;
        }
        std::vector<std::unique_ptr<RefundApplicationRecord>> records;
        if (DownloadRefundApplications(nick, WaitingRefunds(kRefundPageSize, page), run.cancel,
                                       records, client, credentials) != kApiOk) {
            run.sink.Log(LogSeverity::Error,
                         ShopLine(nick, L"taobao_refunds_apply_get下载退款单返回错误：" +
                                            g_RefundErrorText.Get()));
            return;
        }
        for (const auto& record : records) {
            const std::wstring head = L"退款单：" + record->refund_id;
            // A refusal in the answer leaves no error text of its own: without
            // this the line would show an earlier call's error.
            g_RefundErrorText.Set(kRefundRefusedText);
            // Each answer other than agreed is logged as an error and the loop moves on. The stop
            // event is tested per page, not here; within a page only the cancel event is handed to
            // the call.
            if (RefundsAgree(nick, *record, run.cancel, client, credentials) == kRefundAgreed)
                run.sink.Log(LogSeverity::Info, ShopLine(nick, head + L" 退款成功"));
            else
                run.sink.Log(LogSeverity::Error,
                             ShopLine(nick, head + L" 退款错误：" + g_RefundErrorText.Get()));
            run.progress.StepProgress();
        }
    }
}
