/*
 * Ships trades that have no waybill number, by dummy send or by the seller's own courier. Each
 * trade goes through the same steps: look up its shop and row id locally, send under that shop,
 * then write the new status back to the row. One trade's failure becomes a red line and the loop
 * moves on; a stop ends the loop before the next trade. The dummy run sums up its failures in the
 * return value, while the courier run reports them through the sink alone.
 */
#include "shipping/TickedTradeSend.h"

#include "common/ManualResetEvent.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/CppSQLite3.h"
#include "db/UserDB.h"
#include "net/LogisticsCalls.h"
#include "shipping/OrderConsignment.h"

namespace {

constexpr const wchar_t* kDummyWord = L"虚拟发货";

void Red(IJobSink& sink, std::wstring text)
{
    sink.Log(LogSeverity::Error, std::move(text));
}

void Normal(IJobSink& sink, std::wstring text)
{
    sink.Log(LogSeverity::Info, std::move(text));
}

std::wstring ShopTidPrefix(const std::wstring& nick, const std::wstring& tid)
{
    return L"店铺：" + nick + L" 订单号：" + tid;
}

} // namespace

// Keeps "no such row" apart from "could not ask", because the callers treat them differently: the
// seller delivery passes over the first in silence but reports the second.
LocalTrade LookupLocalTrade(const std::wstring& tid, const PlatformCallContext& context)
{
    CUserDB* db = OpenTradeDB(context);
    if (!db)
        return {LocalTrade::Status::LookupFailed};
    try {
        CppSQLite3Query query = db->ExecQueryWide(L"select id,seller_nick from trade where tid=" +
                                                  SqlQuote(tid) + L" limit 1;");
        if (query.eof())
            return {LocalTrade::Status::NotFound};
        // A null seller_nick reads as an empty text.
        return {LocalTrade::Status::Found, query.getInt64Field(0),
                Utf8ToWide(query.getStringField(1, ""))};
    } catch (const CppSQLite3Exception&) {
        // The wrapper logged the statement; the caller reports the order.
        return {LocalTrade::Status::LookupFailed};
    }
}

int SendDummyTrades(IJobSink& sink, const std::vector<std::wstring>& tids, ManualResetEvent& stop,
                    const PlatformCallContext& context)
{
    // Failures lower this to 0 and nothing raises it again: with three trades and the second
    // refused, the first and third are still sent and the result is 0.
    int result = 1;
    for (const std::wstring& tid : tids) {
        // Tested before the lookup, so a stop also spares the remaining database queries.
        if (stop.IsSet()) {
            Red(sink, L"取消虚拟发货任务");
            return 0;
        }
        if (tid.empty())
            continue;
        const LocalTrade trade = LookupLocalTrade(tid, context);
        if (trade.status == LocalTrade::Status::NotFound) {
            Red(sink, L"订单号：" + tid + L"  本地数据不存在");
            result = 0;
            continue;
        }
        if (trade.status == LocalTrade::Status::LookupFailed) {
            Red(sink, L"订单号：" + tid + L" " + kShopLookupFailedText);
            result = 0;
            continue;
        }
        // No stop event for the send: a stop would drop the answer of a send on
        // its way, which may have shipped the trade while the line said it failed.
        if (LogisticsDummySend(trade.sellerNick, tid, nullptr, context) != kLogisticsSent) {
            Red(sink,
                L"订单号：" + tid + kDummyWord + L"失败，错误原因：" + ConsignmentErrorText());
            result = 0;
            continue;
        }
        // The platform has shipped it: a trade left waiting locally would be
        // offered for shipping again, so a failed write-back is told.
        if (!SaveStatusConsignment(trade.id, tid, context)) {
            Red(sink, L"订单号：" + tid + L" " + kLocalUpdateFailedText);
            result = 0;
            continue;
        }
        Normal(sink, L"订单号：" + tid + kDummyWord + L"成功");
    }
    return result;
}

void SendSellerDelivery(IJobSink& sink, const std::wstring& tid,
                        const SellerDeliveryParams& courier, ManualResetEvent* stop,
                        const PlatformCallContext& context)
{
    const LocalTrade trade = LookupLocalTrade(tid, context);
    if (trade.status == LocalTrade::Status::NotFound)
        return;
    if (trade.status == LocalTrade::Status::LookupFailed) {
        Red(sink, L"订单号：" + tid + L" " + kShopLookupFailedText);
        return;
    }
    // Mobile comes before name in this call, the reverse of their order in SellerDeliveryParams;
    // both are wide strings, so the compiler would not notice a swap.
    if (LogisticsSellerSend(trade.sellerNick, tid, courier.mobile, courier.name, courier.feature,
                            stop, context) != kLogisticsSent) {
        Red(sink,
            ShopTidPrefix(trade.sellerNick, tid) + L" 配送发货失败错误：" + ConsignmentErrorText());
        return;
    }
    // Logged before the write-back, so a trade that was sent but not updated locally gets the
    // success line and then a red one. The dummy send logs only the red line in that case.
    Normal(sink, ShopTidPrefix(trade.sellerNick, tid) + L" 配送发货成功");
    if (!SaveStatusConsignment(trade.id, tid, context))
        Red(sink, ShopTidPrefix(trade.sellerNick, tid) + L" " + kLocalUpdateFailedText);
}

bool SendSellerDeliveries(IJobSink& sink, const std::vector<std::wstring>& tids,
                          const SellerDeliveryParams& courier, ManualResetEvent& stop,
                          const PlatformCallContext& context)
{
    // The return value tells only whether the run was stopped; refused or failed trades do not
    // change it.
    for (const std::wstring& tid : tids) {
        if (stop.IsSet()) {
            Red(sink, L"取消配送发货任务");
            return false;
        }
        // The send gets null instead of the stop event, so a stop during a send does not drop its
        // answer; it takes effect at the next pass of the loop.
        if (!tid.empty())
            SendSellerDelivery(sink, tid, courier, nullptr, context);
    }
    return true;
}
