/*
 * Fetches a trade from the platform and reduces the states of the requested sub-orders to one
 * verdict: all shipped, all waiting, or unknown with a reason. A contradiction ends the check at
 * once, while a mixture shows only when the two counts are compared after the loop.
 */
#include "net/PlatformTradeState.h"

#include "net/TradeFullinfoCalls.h"

#include <algorithm>

namespace {

bool HasLeft(const std::wstring& status)
{
    return status == L"WAIT_BUYER_CONFIRM_GOODS" || status == L"TRADE_BUYER_SIGNED" ||
           status == L"TRADE_FINISHED";
}

PlatformTradeState Unknown(std::wstring reason)
{
    return {PlatformTradeState::Kind::Unknown, {}, std::move(reason)};
}

} // namespace

PlatformTradeState AskPlatformTradeState(const std::wstring& nick, const std::wstring& tid,
                                         const std::vector<std::wstring>& oids,
                                         const std::wstring& waybill, ManualResetEvent* cancel,
                                         const PlatformCallContext& context)
{
    TradeRecord record;
    OrderItemList orders;
    const ApiResult result = TradeFullinfoGet(nick, tid, cancel, record, orders, context);
    if (result != kApiOk)
        return Unknown(L"查询平台订单失败:" + g_TradeErrorText.Get());
    if (record.tid != tid)
        return Unknown(L"平台返回的订单号不符");
    int left = 0;
    int waiting = 0;
    std::wstring consignTime;
    for (const std::wstring& oid : oids) {
        const auto order = std::find_if(orders.begin(), orders.end(),
                                        [&](const auto& item) { return item->oid == oid; });
        if (order == orders.end())
            return Unknown(L"平台订单中没有子订单" + oid);
        const CTBOrderItem& item = **order;
        if (HasLeft(item.status)) {
            // A missing waybill number is accepted; only a different one shows that the sub-order
            // left in another package.
            if (!item.invoice_no.empty() && item.invoice_no != waybill)
                return Unknown(L"平台已用运单号" + item.invoice_no + L"发货");
            ++left;
            // Times written as "YYYY-MM-DD hh:mm:ss" sort as text, so the latest one wins:
            // "10:00:00" beats "09:59:59" on the same day.
            consignTime = std::max(consignTime, item.consign_time);
        } else if (item.status == L"WAIT_SELLER_SEND_GOODS") {
            ++waiting;
        }
    }
    const int asked = static_cast<int>(oids.size());
    if (left == asked) {
        // 19 is the length of a full time text; failing that, the trade's own time is used, or
        // none.
        if (consignTime.size() != 19)
            consignTime = record.consign_time.size() == 19 ? record.consign_time : L"";
        return {PlatformTradeState::Kind::Shipped, consignTime, {}};
    }
    if (waiting == asked)
        return {PlatformTradeState::Kind::Waiting, {}, {}};
    // With two sub-orders asked about, one gone and one waiting, each count is 1 and neither
    // verdict fits.
    return Unknown(L"平台订单状态:" + record.status);
}
