/*
 * Buys a gift waybill for each order, stores it and sends the parcel, one order after another.
 * RunGiftConsignment frames the run with its first and last line, ConsignGiftOrders opens both
 * databases and walks the order numbers, and OrderConsignment::Consign does the work for one.
 * There the order of steps guards the money: look for an earlier waybill, buy, keep the number,
 * insert the parcel row, mark the trade, then send. A failed order is logged and the loop goes on
 * to the next.
 */
#include "goods/GiftConsignmentJob.h"

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/BoundStatement.h"
#include "db/CppSQLite3.h"
#include "db/DatabaseGlobals.h"
#include "goods/GiftKeptWaybill.h"
#include "goods/GiftPlatformSend.h"
#include "packages/UnstoredWaybills.h"

#include <iterator>

namespace {

constexpr const wchar_t* kStartLine = L"开始代发货";
constexpr const wchar_t* kStoppedLine = L"退出代发货";
constexpr const wchar_t* kFinishedLine = L"完成代发货";
constexpr const wchar_t* kCancelLine = L"取消代发货任务";
constexpr const wchar_t* kNoDatabaseLine = L"打开本地数据库失败，未执行代发货";
// An order's waybill is "company:number"; anything this long is one.
constexpr size_t kRepeatLength = 6;

// The columns of an order's trade row the consignment reads.
struct GiftTrade {
    std::wstring receiver_city;
    std::wstring encrypt_receiver_address;
    std::wstring receiver_district;
    std::wstring receiver_state;
    std::wstring receiver_town;
    std::wstring encrypt_receiver_mobile;
    std::wstring encrypt_receiver_name;
    std::wstring encrypt_receiver_phone;
    std::wstring receiver_name;
    std::wstring receiver_address;
    std::wstring receiver_mobile;
    std::wstring receiver_phone;
    std::wstring buyer_nick;
    std::wstring seller_nick;
    std::wstring created;
    std::wstring modified;
    std::wstring trade_expand;
};

// Pairs each column with the member it fills. ReadGiftTrade builds its select from this table and
// reads the results back by the same index, so a new column needs just a member and a line here.
constexpr struct {
    const wchar_t* name;
    std::wstring GiftTrade::*field;
} kTradeColumns[] = {
    {L"receiver_city", &GiftTrade::receiver_city},
    {L"encrypt_receiver_address", &GiftTrade::encrypt_receiver_address},
    {L"receiver_district", &GiftTrade::receiver_district},
    {L"receiver_state", &GiftTrade::receiver_state},
    {L"receiver_town", &GiftTrade::receiver_town},
    {L"encrypt_receiver_mobile", &GiftTrade::encrypt_receiver_mobile},
    {L"encrypt_receiver_name", &GiftTrade::encrypt_receiver_name},
    {L"encrypt_receiver_phone", &GiftTrade::encrypt_receiver_phone},
    {L"receiver_name", &GiftTrade::receiver_name},
    {L"receiver_address", &GiftTrade::receiver_address},
    {L"receiver_mobile", &GiftTrade::receiver_mobile},
    {L"receiver_phone", &GiftTrade::receiver_phone},
    {L"buyer_nick", &GiftTrade::buyer_nick},
    {L"seller_nick", &GiftTrade::seller_nick},
    {L"created", &GiftTrade::created},
    {L"modified", &GiftTrade::modified},
    {L"trade_expand", &GiftTrade::trade_expand},
};

// NotFound and Failed are kept apart so that the log can tell a missing order from a database
// error.
enum class TradeRead { Found, NotFound, Failed };

TradeRead ReadGiftTrade(CUserDB& db, const std::wstring& tid, GiftTrade& trade)
{
    std::wstring sql = L"select ";
    // The address comparison finds the table's last entry, which gets no comma after it. It relies
    // on the loop variable being a reference into the table.
    for (const auto& column : kTradeColumns)
        sql += std::wstring(column.name) + (&column == std::end(kTradeColumns) - 1 ? L"" : L",");
    sql += L" from trade where tid=" + SqlQuote(tid) + L" limit 1;";
    try {
        CppSQLite3Query query = db.ExecQueryWide(sql);
        // No row is an ordinary outcome, not an exception, and trade is then left as the caller
        // passed it.
        if (query.eof())
            return TradeRead::NotFound;
        for (int i = 0; i < static_cast<int>(std::size(kTradeColumns)); ++i)
            trade.*kTradeColumns[i].field = Utf8ToWide(query.getStringField(i));
        return TradeRead::Found;
    } catch (const CppSQLite3Exception&) {
        // The wrapper logged the statement; the order is reported by the caller.
        return TradeRead::Failed;
    }
}

GiftWaybillRequest BuildRequest(const GiftTrade& trade, const std::wstring& tid,
                                const std::wstring& shopId, const GiftConsignmentParams& params)
{
    const SenderInfo& sender = params.sender;
    // An encrypted receiver goes to the site as the platform's ciphertexts;
    // a plain one with its oaid, which the download keeps in the address
    // ciphertext column.
    const bool encrypted = !trade.encrypt_receiver_name.empty();
    // The encrypted name alone decides for all four receiver fields, so ciphertext and plain text
    // are not mixed in one request.
    GiftWaybillRequest request;
    request.type = L"TB";
    request.express_code = params.express.express_code;
    request.goods_code = params.express.goods_code;
    request.sender_city = sender.sender_city;
    request.sender_detail = sender.sender_detail;
    request.sender_district = sender.sender_district;
    request.sender_provice = sender.sender_provice;
    request.sender_town = sender.sender_town;
    request.sender_mobile = sender.sender_mobile;
    request.sender_name = sender.sender_name;
    request.sender_phone = sender.sender_phone;
    request.tids = tid;
    request.shop_id = shopId;
    request.seller_nick = trade.seller_nick;
    request.receiver_city = trade.receiver_city;
    request.receiver_district = trade.receiver_district;
    request.receiver_town = trade.receiver_town;
    request.receiver_provice = trade.receiver_state;
    request.receiver_detail = encrypted ? trade.encrypt_receiver_address : trade.receiver_address;
    request.receiver_mobile = encrypted ? trade.encrypt_receiver_mobile : trade.receiver_mobile;
    request.receiver_name = encrypted ? trade.encrypt_receiver_name : trade.receiver_name;
    request.receiver_phone = encrypted ? trade.encrypt_receiver_phone : trade.receiver_phone;
    // Left empty for an encrypted receiver, because the same column then holds the real address
    // ciphertext, already sent as receiver_detail.
    request.oaid = encrypted ? L"" : trade.encrypt_receiver_address;
    // Built from the plain columns in either case, as are the verify fields below.
    request.receiver_mask_addr =
        trade.receiver_name + L"," + trade.receiver_mobile + L"," + trade.receiver_address;
    request.verify_receiver_info = params.verifyReceiver ? L"1" : L"0";
    request.verify_mobile = trade.receiver_mobile;
    request.verify_name = trade.receiver_name;
    request.verify_buyer_nick = trade.buyer_nick;
    return request;
}

// Adds the order's own data to a row that already carries the express and goods. The receiver
// comes from the plain columns even when the request carried ciphertexts.
void FillRow(GiftPackageRow& row, const GiftTrade& trade, const std::wstring& tid,
             const WaybillReplyRecord& reply)
{
    row.seller_nick = trade.seller_nick;
    row.buyer_nick = trade.buyer_nick;
    row.tids = tid;
    row.receiver_city = trade.receiver_city;
    row.receiver_district = trade.receiver_district;
    row.receiver_town = trade.receiver_town;
    row.receiver_provice = trade.receiver_state;
    row.receiver_detail = trade.receiver_address;
    row.receiver_mobile = trade.receiver_mobile;
    row.receiver_name = trade.receiver_name;
    row.receiver_phone = trade.receiver_phone;
    // The reply's position2 is the company code and position3 the waybill number; Consign joins
    // the same two as "company:number".
    row.cp_code = reply.position2;
    row.waybill_code = reply.position3;
    row.created = trade.created;
    row.modified = trade.modified;
    // The row is inserted before the parcel is sent, so it starts out as waiting.
    row.consign_status = GiftConsignStatus::kWaitSellerSendGoods;
}

// The waybill of a parcel already bought for the order ("company:number"),
// empty when none: the parcel row marks the order even where its trade_expand
// could not be stored. A lookup that fails counts as a parcel: no second
// waybill is bought on a guess.
std::wstring StoredParcelWaybill(CUserDB& giftDB, const std::wstring& tid)
{
    try {
        // Parcels without a waybill number do not count, and of several the newest by id is taken.
        CppSQLite3Query query = giftDB.ExecQueryWide(
            L"select cp_code,waybill_code from package where tids=" + SqlQuote(tid) +
            L" and waybill_code<>'' order by id desc limit 1;");
        if (query.eof())
            return {};
        return Utf8ToWide(query.getStringField(0)) + L":" + Utf8ToWide(query.getStringField(1));
    } catch (const CppSQLite3Exception&) {
        // Any non-empty text makes the caller refuse the order; "?" also shows in its log line in
        // place of a number.
        return L"?";
    }
}

bool StoreTradeExpand(CUserDB& db, const std::wstring& tid, const std::wstring& waybill)
{
    const BoundStatementResult result =
        RunBoundStatement(db, "update trade set trade_expand=? where tid=?;", {waybill, tid});
    // An update that matches no row succeeds as a statement, so the change count is tested too: a
    // trade that is gone counts as not stored.
    return result.ok && result.changes > 0;
}

// Holds what stays the same for a whole run. The parameters, peers, run and databases are
// references, so they must outlive the object; ConsignGiftOrders keeps it as a local for that
// span.
class OrderConsignment {
public:
    OrderConsignment(const GiftConsignmentParams& params, const GiftConsignmentPeers& peers,
                     const GiftConsignmentRun& run, CUserDB& tradeDB, CUserDB& giftDB)
        : m_params(params), m_peers(peers), m_run(run), m_tradeDB(tradeDB), m_giftDB(giftDB)
    {
        // Filled once as a template: each order starts from a copy, so nothing of one order's row
        // carries over to the next.
        m_expressRow.express_code = params.express.express_code;
        m_expressRow.goods_code = params.express.goods_code;
        m_expressRow.express_name = params.express.express_name;
        m_expressRow.goods_name = params.express.goods_name;
        m_expressRow.price = params.express.express_price + params.express.goods_price;
    }

    // True when the order was sent and everything about it stored.
    bool Consign(const std::wstring& tid)
    {
        GiftTrade trade;
        switch (ReadGiftTrade(m_tradeDB, tid, trade)) {
        case TradeRead::NotFound:
            return Fail(L"订单号：" + tid + L"  本地数据不存在");
        case TradeRead::Failed:
            return Fail(L"订单号：" + tid + L"  读取本地数据失败");
        case TradeRead::Found:
            break;
        }
        // The trade's own column is tried first and the parcel table is asked only when that text
        // is shorter than six characters. With "YTO:123" (seven) no lookup is made.
        std::wstring bought = trade.trade_expand.size() >= kRepeatLength
                                  ? trade.trade_expand
                                  : StoredParcelWaybill(m_giftDB, tid);
        if (!bought.empty()) {
            // A run that ended between the parcel's store and the end of its
            // keeping leaves the used number listed as one to cancel.
            ForgetKeptGiftWaybill(m_tradeDB, bought.substr(bought.find(L':') + 1));
            return Fail(L"重复申请面单，移步历史清单里查看。订单号：" + tid + L" 面单号：" +
                        bought);
        }

        // The shop id belongs to the seller of this order, so orders of several shops can be sent
        // in one run.
        const GiftWaybillRequest request =
            BuildRequest(trade, tid, m_peers.users.GetAppUserIdByNick(trade.seller_nick), m_params);
        // Must come before the purchase: it may refuse the order, ask for a new waybill, or hand
        // back one kept from an earlier run.
        const GiftWaybillBeforeBuying before = CheckKeptGiftWaybill(m_tradeDB, m_giftDB, request);
        if (before.step == GiftWaybillBeforeBuying::Step::Refuse)
            return Fail(before.refusal);
        // Already filled when a kept waybill is reused; otherwise GetWaybill overwrites it. The
        // steps below do not distinguish the two.
        WaybillReplyRecord reply = before.reply;
        std::wstring error;
        // The step is tested first, so the paid call is skipped when a kept waybill is at hand.
        if (before.step == GiftWaybillBeforeBuying::Step::Buy &&
            m_peers.giftSite.GetWaybill(request, m_run.cancel, reply, &error) != kApiOk)
            return Fail(L"获取面单失败，订单号：" + tid + L" 收件人：" + trade.receiver_name +
                        L"失败，错误：" + error);

        // From here the waybill is paid for: every failure names it.
        const std::wstring waybill = reply.position2 + L":" + reply.position3;
        const std::wstring named = L"订单号：" + tid + L" 面单号：" + waybill;
        const std::wstring now = FormatNow();
        // Kept until the parcel holds it: a run that ends before leaves it to
        // the order's next run.
        const bool kept = KeepGiftWaybillOfRequest(m_tradeDB, request, reply);
        // The parcel row first: without it the order keeps no trade_expand
        // either, and with it the order is a repeat whatever trade_expand got.
        GiftPackageRow row = m_expressRow;
        FillRow(row, trade, tid, reply);
        row.id = m_giftDB.InsertGiftPackage(L"", row);
        // Without a stored parcel nothing is sent. The message gets kept, since its text depends
        // on whether the number was saved for a later run.
        if (row.id <= 0)
            return Fail(L"保存礼品包裹失败，未发货，" + named + L"；" +
                        UnstoredGiftWaybillText(reply.position3, tid, kept));
        // Only after the insert has succeeded: forgetting earlier would lose a paid number if the
        // insert failed.
        ForgetKeptGiftWaybill(m_tradeDB, reply.position3);
        // From here a failure no longer ends the order. It is logged and remembered, because the
        // parcel is stored and should still be sent.
        bool ok = true;
        if (!StoreTradeExpand(m_tradeDB, tid, waybill))
            ok = Fail(L"保存面单号到订单失败，" + named);

        const GiftSendResult sent =
            SendGiftParcel(row, now, m_run.cancel, &m_giftDB, m_peers.platform);
        // Sending, marking the trade and storing the result can each fail. The first two share
        // this chain, since an unsent parcel has no trade update to report.
        if (!sent.sent)
            ok = Fail(L"发货失败，订单号：" + tid + L" 收件人：" + trade.receiver_name +
                      L" 错误：" + row.memo);
        else if (!sent.tradeStored)
            ok = Fail(L"平台发货成功，本地更新失败，" + named);
        else
            m_run.sink.Log(LogSeverity::Info,
                           L"发货成功，订单号：" + tid + L" 收件人：" + trade.receiver_name);
        // Tested apart from the chain, so an order may log a second line here, even after a
        // success line.
        if (!sent.rowStored)
            ok = Fail(L"保存发货结果失败，" + named);
        return ok;
    }

private:
    // Returns false so that callers can log and give the result in one statement.
    bool Fail(const std::wstring& line)
    {
        m_run.sink.Log(LogSeverity::Error, line);
        return false;
    }

    const GiftConsignmentParams& m_params;
    const GiftConsignmentPeers& m_peers;
    const GiftConsignmentRun& m_run;
    CUserDB& m_tradeDB;
    CUserDB& m_giftDB;
    GiftPackageRow m_expressRow;
};

int ConsignGiftOrders(const GiftConsignmentParams& params, const GiftConsignmentPeers& peers,
                      const GiftConsignmentRun& run)
{
    CUserDB* tradeDB = OpenTradeDB(peers.platform);
    // An empty opener counts the same as a database that cannot be opened.
    CUserDB* giftDB = peers.giftDB ? peers.giftDB() : nullptr;
    // Both are needed before the first order: the parcel row goes into one and the trade's waybill
    // into the other.
    if (!tradeDB || !giftDB) {
        run.sink.Log(LogSeverity::Error, kNoDatabaseLine);
        return 0;
    }
    if (run.progress)
        run.progress->SetProgressRange(static_cast<int>(params.tids.size()));
    OrderConsignment consignment(params, peers, run, *tradeDB, *giftDB);
    int result = 1;
    for (const std::wstring& tid : params.tids) {
        // Tested between orders, so an order already begun runs to its end and its waybill still
        // gets stored.
        if (run.stop.IsSet()) {
            run.sink.Log(LogSeverity::Error, kCancelLine);
            return 0;
        }
        // One failed order makes the whole result 0 but does not end the loop. Empty numbers are
        // passed over without counting as failures.
        if (!tid.empty() && !consignment.Consign(tid))
            result = 0;
        // Stepped for empty numbers too, since the range was set from the full count.
        if (run.progress)
            run.progress->StepProgress();
    }
    return result;
}

} // namespace

GiftConsignmentPeers ProgramGiftConsignmentPeers()
{
    // The opener is stored, not called, so the gift database is opened when the job asks for it.
    return {g_GiftSiteClient, g_AppUserList, DefaultPlatformCallContext(),
            [] { return EnsureGiftDBOpen() ? static_cast<CUserDB*>(&g_GiftDB) : nullptr; }};
}

int RunGiftConsignment(const GiftConsignmentParams& params, const GiftConsignmentPeers& peers,
                       const GiftConsignmentRun& run)
{
    run.sink.Log(LogSeverity::Info, kStartLine);
    const int result = ConsignGiftOrders(params, peers, run);
    // The stop is read again here, so one that arrives during the last order gives the stopped
    // line although all orders were handled.
    const wchar_t* last = run.stop.IsSet() ? kStoppedLine : kFinishedLine;
    run.sink.Log(LogSeverity::Info, last);
    run.sink.SetStatus(0, last);
    return result;
}
