/*
 * Turns a mapped file into consignments: the parameters are checked first, then the row loop takes
 * two cells from each row and hands them to ConsignOrderByWaybill. The loop does not repeat the
 * checks, so validation has to come before it. One platform context serves the index set up before
 * the loop, the sends, and the report of API use that closes a completed read.
 */
#include "shipping/OrderWaybillImport.h"

#include "net/LogisticsCalls.h"
#include "search/ImportTitleRow.h"
#include "shipping/ConsignmentFileRows.h"

std::wstring ValidateOrderWaybillParams(const OrderWaybillImportParams& params)
{
    if (params.path.empty())
        return L"请选择导入文件，并配置映射字段";
    if (params.orderColumn < 0)
        return L"请选择正确的订单号映射字段";
    if (params.waybillColumn < 0)
        return L"请选择正确的快递单号映射字段";
    // An unmapped column is -1 and is refused above, so two unmapped columns get the order
    // number's message, not this one.
    if (params.orderColumn == params.waybillColumn)
        return kSameColumnText;
    if (params.shopText.empty())
        return L"请选择发货订单的店铺";
    if (params.companyCode.empty())
        return kNoCompanyText;
    return {};
}

void FlushShopApiUse(const std::wstring& shopText, const PlatformCallContext& context)
{
    if (!context.findShop)
        return;
    const ShopApiUse shop = context.findShop(shopText);
    if (shop.counters)
        FlushTopApiUse(shop.userId, shop.counters, nullptr, *context.dax, *context.credentials);
}

void ConsignFileRows(IJobSink& sink, ConsignMode mode, const OrderWaybillImportParams& params,
                     ManualResetEvent* stop, const ImportMessageFn& showMessage,
                     const PlatformCallContext& context)
{
    EnsureTradeOrderTidIndex(context);
    const bool read =
        ForEachConsignmentRow(sink, params.path, stop, showMessage, [&](const CsvRow& row) {
            const std::wstring& waybill = CellAt(row, params.waybillColumn);
            const std::wstring& tid = CellAt(row, params.orderColumn);
            if (tid.empty() || waybill.empty()) {
                sink.Log(LogSeverity::Error, kOrderRowEmptyText);
                return;
            }
            ConsignOrderByWaybill(sink, mode, params.shopText, tid, waybill, params.companyCode,
                                  stop, context);
        });
    if (read)
        FlushShopApiUse(params.shopText, context);
}
