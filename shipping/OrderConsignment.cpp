/*
 * Ships single orders through the platform and then mirrors the result in the local trade
 * database. ConsignOrderByWaybill takes one order along the whole path: ResolveOrderShop yields
 * the seller's nick, SendOrderConsignment makes the platform call, and only a confirmed send leads
 * to SaveWaybillConsignment. SaveStatusConsignment is a separate write-back for callers that have
 * no waybill to store. Whatever needs the database asks OpenTradeDB for it with the passed
 * context, so no handle travels between the steps.
 */
#include "shipping/OrderConsignment.h"

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/CppSQLite3.h"
#include "db/UserDB.h"
#include "net/LogisticsCalls.h"
#include "net/PlatformTime.h"

namespace {

constexpr const wchar_t* kShipped = L"WAIT_BUYER_CONFIRM_GOODS";

// Inserted values are not scanned again, so a "%s" inside a platform error text stays as it is.
// Once the values run out, further "%s" are copied literally. Reading c[1] stays within the text,
// as it is at worst the closing null.
std::wstring Line(const wchar_t* format, std::initializer_list<std::wstring_view> values)
{
    // The log formats only hold "%s"; each is replaced by the next value.
    std::wstring line;
    auto value = values.begin();
    for (const wchar_t* c = format; *c; ++c) {
        if (c[0] == L'%' && c[1] == L's' && value != values.end()) {
            line += *value++;
            ++c;
        } else {
            line += *c;
        }
    }
    return line;
}

} // namespace

const wchar_t* NotFoundText(ConsignMode mode)
{
    return mode == ConsignMode::Send ? kSendNotFoundText : kResendNotFoundText;
}

OrderShop ResolveOrderShop(const std::wstring& shopText, const std::wstring& tid, ConsignMode mode,
                           const PlatformCallContext& context)
{
    // A shop picked by name is taken as given; whether the order belongs to it is not checked
    // here.
    if (shopText != kAllShopsChoice)
        return {OrderShop::Status::Found, shopText};
    // A database that cannot be opened, or a query that throws, is LookupFailed; a query that ran
    // without a match is NotFound. The caller logs the two differently.
    CUserDB* db = OpenTradeDB(context);
    if (!db)
        return {OrderShop::Status::LookupFailed, {}};
    // The conditions on tradeorder also drop trades without any sub-order, despite the outer join.
    // One fitting sub-order is enough, even when others of the same trade have an active refund.
    const std::wstring sql =
        L"select trade.id,trade.seller_nick from trade left outer join tradeorder on "
        L"trade.tid=tradeorder.tid where trade.tid=" +
        SqlQuote(tid) +
        L" and (tradeorder.refund_status='NO_REFUND' or tradeorder.refund_status='CLOSED') and "
        L"tradeorder.status" +
        (mode == ConsignMode::Send ? L"=" : L"<>") + L"'WAIT_SELLER_SEND_GOODS' limit 1;";
    try {
        CppSQLite3Query query = db->ExecQueryWide(sql);
        if (query.eof())
            return {OrderShop::Status::NotFound, {}};
        // Columns count from 0, so 1 is seller_nick.
        return {OrderShop::Status::Found, Utf8ToWide(query.getStringField(1))};
    } catch (const CppSQLite3Exception&) {
        // The wrapper logged the statement; the caller reports the order.
        return {OrderShop::Status::LookupFailed, {}};
    }
}

bool SendOrderConsignment(ConsignMode mode, const std::wstring& nick, const std::wstring& tid,
                          const std::wstring& waybillCode, const std::wstring& companyCode,
                          ManualResetEvent* stop, const PlatformCallContext& context)
{
    if (mode == ConsignMode::Resend)
        return LogisticsConsignResend(nick, tid, waybillCode, companyCode, stop, context) ==
               kLogisticsSent;
    // An empty list is passed on as null, not as empty text, which stands for the whole trade.
    const std::wstring subTid = WaitingSubOrderList(tid, context);
    return LogisticsOfflineSend(nick, tid, subTid.empty() ? nullptr : subTid.c_str(), waybillCode,
                                companyCode, stop, context) == kLogisticsSent;
}

std::wstring ConsignmentErrorText()
{
    return g_LogisticsErrorText.Get();
}

bool SaveWaybillConsignment(const std::wstring& tid, const std::wstring& waybillCode,
                            const std::wstring& companyCode, const PlatformCallContext& context)
{
    CUserDB* db = OpenTradeDB(context);
    if (!db)
        return false;
    // One stamp is taken up front, so consign_time and dbmodified are identical in every sub-order
    // written.
    const std::wstring stamp = SqlQuote(PlatformTimeText());
    const std::wstring quotedTid = SqlQuote(tid);
    const std::wstring quotedCode = SqlQuote(companyCode);
    // The company's name as the platform's list gives it, the name a download
    // stores later too; the code itself while that list lacks it.
    const std::wstring companyName = L"coalesce((select name from logistics_companies where code=" +
                                     quotedCode + L" limit 1)," + quotedCode + L")";
    const std::wstring sql =
        L"begin transaction;update tradeorder set waybill_code=" + SqlQuote(waybillCode) +
        L",cp_code=" + quotedCode + L",logistics_company=" + companyName + L",consign_time=" +
        stamp + L",dbmodified=" + stamp + L",status='" + kShipped + L"' where tid=" + quotedTid +
        L" and not " + kSubOrdersLeftOutBySend + L";update trade set status='" + kShipped +
        L"' where tid=" + quotedTid + L";commit;";
    // Zero also counts as success, so true means the statements ran, not that a sub-order matched.
    return db->ExecDMLWide(sql) >= 0;
}

bool SaveStatusConsignment(int64_t tradeId, const std::wstring& tid,
                           const PlatformCallContext& context)
{
    CUserDB* db = OpenTradeDB(context);
    if (!db)
        return false;
    // One transaction: one durable commit per order, and never a shipped
    // trade whose sub-orders still wait.
    const std::wstring stamp = SqlQuote(FormatNow());
    // The trade is found by row id but its sub-orders by tid, so the caller must pass both from
    // the same trade.
    const std::wstring sql = L"begin transaction;update trade set dbmodified=" + stamp +
                             L",status='" + kShipped + L"' where id=" + std::to_wstring(tradeId) +
                             L";update tradeorder set consign_time=" + stamp + L",dbmodified=" +
                             stamp + L",status='" + kShipped + L"' where tid=" + SqlQuote(tid) +
                             L";commit;";
    return db->ExecDMLWide(sql) >= 0;
}

void ConsignOrderByWaybill(IJobSink& sink, ConsignMode mode, const std::wstring& shopText,
                           const std::wstring& tid, const std::wstring& waybillCode,
                           const std::wstring& companyCode, ManualResetEvent* stop,
                           const PlatformCallContext& context)
{
    const OrderShop shop = ResolveOrderShop(shopText, tid, mode, context);
    if (shop.status == OrderShop::Status::NotFound) {
        sink.Log(LogSeverity::Info, std::wstring(NotFoundText(mode)) + L"\r\n");
        return;
    }
    if (shop.status == OrderShop::Status::LookupFailed) {
        sink.Log(LogSeverity::Error,
                 Line(L"订单%s %s\r\n", {tid, std::wstring_view(kShopLookupFailedText)}));
        return;
    }
    if (!SendOrderConsignment(mode, shop.nick, tid, waybillCode, companyCode, stop, context)) {
        // The reason is fetched before any other consignment call, because the text is one global
        // that a later failure would replace.
        sink.Log(LogSeverity::Error, Line(L"订单%s 面单号%s 发货返回错误：%s\r\n",
                                          {tid, waybillCode, ConsignmentErrorText()}));
        return;
    }
    // Success is logged before the local write because the platform has already accepted the
    // shipment. A failed write adds a second line and does not take the shipment back.
    sink.Log(LogSeverity::Info, Line(L"订单%s 面单号%s 发货成功\r\n", {tid, waybillCode}));
    if (!SaveWaybillConsignment(tid, waybillCode, companyCode, context))
        sink.Log(LogSeverity::Error,
                 Line(L"订单%s 面单号%s %s\r\n",
                      {tid, waybillCode, std::wstring_view(kLocalUpdateFailedText)}));
}

void EnsureTradeOrderTidIndex(const PlatformCallContext& context)
{
    // Without a database this does nothing and reports nothing; the run's own lookups then report
    // the failure for each order.
    if (CUserDB* db = OpenTradeDB(context))
        db->ExecDML("create index if not exists index_tradeorder_tid on tradeorder(tid);");
}
