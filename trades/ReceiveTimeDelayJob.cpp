/*
 * Extends the confirmation deadline of each ticked trade and logs how each one went. The per-trade
 * lambda returns 1 or 0 to ForEachLocalTrade, and what that returns travels back through
 * RunWithEndLines as the job's result.
 */
#include "trades/ReceiveTimeDelayJob.h"

#include "net/TradeLevelRequests.h"
#include "net/TradeListCalls.h"
#include "trades/LocalTradeRow.h"

int RunReceiveTimeDelayJob(const ReceiveTimeDelayJob& job, const TradeOperationRun& run)
{
    return RunWithEndLines(run, L"开始延长交易收货", L"退出延长交易收货", L"完成延长交易收货",
                           [&] { return DelayReceiveTimes(job, run); });
}

int DelayReceiveTimes(const ReceiveTimeDelayJob& job, const TradeOperationRun& run)
{
    const std::wstring title = kDelayReceiveTimeTitle;
    return ForEachLocalTrade(
        job.tids, run, L"取消延长交易收货任务",
        [&](const std::wstring& tid, const LocalTradeRow& row, CUserDB&) {
            JsonItemRef answer;
            const std::wstring request = BuildReceiveTimeDelayRequest(row.sellerNick, tid, job.days,
                                                                      *run.context.credentials);
            // The shop and credentials come from the stored row and the run, so ticked trades of
            // different shops can share one job. A failure returns 0 before the call counter
            // below, so only successful updates are counted.
            if (ExecuteTopRequest(g_TradeErrorText, row.sellerNick, request, run.cancel, answer,
                                  *run.context.top) != kApiOk) {
                run.sink.Log(LogSeverity::Error, L"订单号：" + tid + title + L"失败，错误原因：" +
                                                     g_TradeErrorText.Get());
                return 0;
            }
            CountShopApiCall(run.context, row.sellerNick, TopApiCounter::UpdateApi, run.cancel);
            run.sink.Log(LogSeverity::Info, L"订单号：" + tid + title + L"成功");
            return 1;
        });
}
