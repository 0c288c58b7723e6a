/*
 * Consigns waiting trades that are found by receiver details. ConsignReceiverFileRows passes each
 * file row through TakeReceiverRow to MatchReceiver, which selects the fitting local trades and
 * hands them one by one to ConsignMatchedTrade for the platform send and then the local
 * write-back. A failure is logged and ends only the row or trade it belongs to.
 * ValidateReceiverInfoParams is not called along this path, so its checks have to be made before
 * the run starts.
 */
#include "shipping/ReceiverInfoImport.h"

#include "common/ManualResetEvent.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/CppSQLite3.h"
#include "db/UserDB.h"
#include "net/LogisticsCalls.h"
#include "search/ImportTitleRow.h"
#include "shipping/ConsignmentFileRows.h"

#include <set>
#include <utility>
#include <vector>

namespace {

struct MatchedTrade {
    std::wstring sellerNick;
    std::wstring tid;
};

// An empty value adds no condition, so it widens the match instead of looking for an empty column.
// The column name is not quoted and must be a constant.
void AddCondition(std::wstring& sql, const wchar_t* column, const std::wstring& value)
{
    if (value.empty())
        return;
    sql += L" and trade.";
    sql += column;
    sql += L"=";
    AppendSqlQuoted(sql, value);
}

} // namespace

std::wstring ValidateReceiverInfoParams(const ReceiverInfoImportParams& params)
{
    if (params.path.empty())
        return L"请选择导入文件，并配置映射字段";
    if (params.waybillColumn < 0)
        return L"请选择正确的快递单号映射字段";
    const int optional[] = {params.nameColumn, params.mobileColumn, params.addressColumn,
                            params.buyerNickColumn};
    // Starting with the waybill column catches a clash with it as well as clashes among the
    // optional ones. With waybill 0, name 2 and mobile 2, the second insert of 2 fails and the
    // mapping is refused.
    std::set<int> chosen = {params.waybillColumn};
    bool any = false;
    for (int column : optional) {
        if (column < 0)
            continue;
        any = true;
        if (!chosen.insert(column).second)
            return kDuplicateColumnText;
    }
    if (!any)
        return L"收件人信息至少选一项";
    if (params.companyCode.empty())
        return kNoCompanyText;
    return {};
}

ReceiverRow TakeReceiverRow(const CsvRow& row, const ReceiverInfoImportParams& params)
{
    ReceiverRow taken;
    // The order of these pairs decides which field gets a shared cell: with waybill and name both
    // on column 0, the waybill code takes the text and the name stays empty.
    const std::pair<int, std::wstring*> targets[] = {
        {params.waybillColumn, &taken.waybillCode}, {params.nameColumn, &taken.name},
        {params.mobileColumn, &taken.mobile},       {params.addressColumn, &taken.address},
        {params.buyerNickColumn, &taken.buyerNick},
    };
    std::set<int> used;
    for (const auto& [column, target] : targets)
        if (column >= 0 && used.insert(column).second)
            *target = CellAt(row, column);
    return taken;
}

void ConsignMatchedTrade(IJobSink& sink, const std::wstring& sellerNick, const std::wstring& tid,
                         const std::wstring& waybillCode, const std::wstring& companyCode,
                         ManualResetEvent* stop, const PlatformCallContext& context)
{
    // When the send is refused the function returns before SaveWaybillConsignment, so no waybill
    // is saved for a trade that was not sent.
    if (!SendOrderConsignment(ConsignMode::Send, sellerNick, tid, waybillCode, companyCode, stop,
                              context)) {
        sink.Log(LogSeverity::Error, L"店铺：" + sellerNick + L" 订单：" + tid + L" 面单号：" +
                                         waybillCode + L" 发货返回错误：" + ConsignmentErrorText() +
                                         L"\r\n");
        return;
    }
    sink.Log(LogSeverity::Info, L"店铺：" + sellerNick + L" 订单:" + tid + L" 面单号:" +
                                    waybillCode + L" 发货成功\r\n");
    // The platform has already accepted the send here, so a failed save is only logged and does
    // not take the success line back.
    if (!SaveWaybillConsignment(tid, waybillCode, companyCode, context))
        sink.Log(LogSeverity::Error, L"店铺：" + sellerNick + L" 订单:" + tid + L" 面单号:" +
                                         waybillCode + L" " + kLocalUpdateFailedText + L"\r\n");
}

void MatchReceiver(IJobSink& sink, const ReceiverRow& row, const std::wstring& companyCode,
                   ManualResetEvent* stop, const PlatformCallContext& context)
{
    sink.Log(LogSeverity::Info, L"面单号:" + row.waybillCode + L" 收货姓名：" + row.name +
                                    L" 电话：" + row.mobile + L" 买家：" + row.buyerNick +
                                    L" 地址：" + row.address + L"执行发货\r\n");
    // The tests on tradeorder columns drop trades without sub-orders despite the outer join. Each
    // fitting sub-order gives a row, so a trade with three of them comes back three times.
    std::wstring sql =
        L"select trade.id,trade.seller_nick,trade.tid from trade left outer join tradeorder on "
        L"trade.tid=tradeorder.tid where tradeorder.status='WAIT_SELLER_SEND_GOODS' and "
        L"(tradeorder.refund_status='NO_REFUND' or tradeorder.refund_status='CLOSED')";
    AddCondition(sql, L"receiver_name", row.name);
    // The conditions are joined by "and", so every value the row gives must match exactly.
    AddCondition(sql, L"receiver_mobile", row.mobile);
    AddCondition(sql, L"receiver_address", row.address);
    AddCondition(sql, L"buyer_nick", row.buyerNick);
    sql += L";";

    // Every trade is read before the first platform call, so the write-backs
    // never run under an open cursor.
    std::vector<MatchedTrade> trades;
    try {
        CUserDB* db = OpenTradeDB(context);
        // Thrown so that a database that does not open takes the same way out as a failed select:
        // one error line, and the row is skipped.
        if (!db)
            throw CppSQLite3Exception(-1, "trade database not open");
        std::set<std::wstring> seen;
        for (CppSQLite3Query query = db->ExecQueryWide(sql); !query.eof(); query.nextRow()) {
            std::wstring tid = Utf8ToWide(query.getStringField(2));
            // Lets each trade through once, however many of its sub-orders matched; without it the
            // same trade would be sent again for every further row.
            if (seen.insert(tid).second)
                trades.push_back({Utf8ToWide(query.getStringField(1)), std::move(tid)});
        }
    } catch (const CppSQLite3Exception&) {
        sink.Log(LogSeverity::Error, kReceiverLookupFailedText);
        return;
    }
    if (trades.empty()) {
        sink.Log(LogSeverity::Info, kReceiverNotFoundText);
        return;
    }
    for (const MatchedTrade& trade : trades) {
        if (stop && stop->IsSet())
            return;
        ConsignMatchedTrade(sink, trade.sellerNick, trade.tid, row.waybillCode, companyCode, stop,
                            context);
    }
}

void ConsignReceiverFileRows(IJobSink& sink, const ReceiverInfoImportParams& params,
                             ManualResetEvent* stop, const ImportMessageFn& showMessage,
                             const PlatformCallContext& context)
{
    // Done once before the rows, because the select for each row joins tradeorder on tid.
    EnsureTradeOrderTidIndex(context);
    ForEachConsignmentRow(sink, params.path, stop, showMessage, [&](const CsvRow& cells) {
        const ReceiverRow row = TakeReceiverRow(cells, params);
        // At least one receiver value is required, because without any MatchReceiver would add no
        // condition and consign every waiting trade under this one number.
        if (row.waybillCode.empty() || (row.name.empty() && row.mobile.empty() &&
                                        row.address.empty() && row.buyerNick.empty())) {
            sink.Log(LogSeverity::Error, kReceiverRowEmptyText);
            // Leaves only the callback for this row; the file goes on with the next one.
            return;
        }
        MatchReceiver(sink, row, params.companyCode, stop, context);
    });
}
