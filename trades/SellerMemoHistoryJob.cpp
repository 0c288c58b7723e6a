/*
 * Collects the memo history of the listed trades through a replaceable fetch function, with the
 * platform call as one ready-made choice.
 */
#include "trades/SellerMemoHistoryJob.h"

#include "net/TradeLevelCalls.h"

SellerMemoHistoryFetch PlatformSellerMemoHistory(const PlatformCallContext& context)
{
    // Captures the context by reference, so it has to outlive the returned function.
    return [&context](const SellerMemoHistoryRow& row, ManualResetEvent* cancel) {
        return GetSellerMemoHistory(row.sellerNick, row.tid, context, cancel);
    };
}

int RunSellerMemoHistoryJob(const std::vector<SellerMemoHistoryRow>& rows,
                            const SellerMemoHistoryFetch& fetch, const TradeOperationRun& run,
                            std::vector<std::wstring>& texts)
{
    return RunWithEndLines(
        run, L"开始获取订单备注信息", L"退出获取订单备注信息", L"完成获取订单备注信息", [&] {
            texts.clear();
            texts.reserve(rows.size());
            run.progress.SetProgressRange(static_cast<int>(rows.size()));
            for (const SellerMemoHistoryRow& row : rows) {
                if (run.stop.IsSet())
                    return 0;
                // An empty history is stored as well. Skipping it would shift the later texts away
                // from the rows they belong to.
                texts.push_back(fetch(row, run.cancel));
                if (texts.back().empty())
                    run.sink.Log(LogSeverity::Info, L"订单号：" + row.tid + L"没有备注记录");
                run.progress.StepProgress();
            }
            return 1;
        });
}
