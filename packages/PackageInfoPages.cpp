/*
 * Renders a package's detail page and its operation log page as complete HTML strings, and reads
 * the log rows from the database. The detail page is put together top down: notes, package table,
 * goods header, then one block per trade, fetched through the caller's loader. Small append
 * helpers write into one growing string, so the order of calls is the order on the page. Record
 * texts pass through HtmlHexEscape on the way in, while markup, labels and numbers are appended as
 * they are.
 */
#include "packages/PackageInfoPages.h"

#include "common/Log.h"
#include "common/SqlLiteral.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "db/TradeCodeTexts.h"
#include "db/UserDB.h"

#include <algorithm>

namespace {

// Seven columns adding up to 100 percent (35+14+13+8+8+11+11). The goods header and the trade
// header are separate tables, so they line up only while they share these widths.
constexpr const wchar_t* kGoodsColgroup =
    L"<colgroup style=\"text-align:center\"><col style=\"width:35%\"><col style=\"width:14%\">"
    L"<col style=\"width:13%\"><col style=\"width:8%\">"
    L"<col style=\"width:8%\"><col style=\"width:11%\"><col style=\"width:11%\"></colgroup>";
// Used by the order rows, whose table has a fixed layout. The widths must stay equal to those of
// kGoodsColgroup, or the rows drift away from their headings.
constexpr const wchar_t* kFixedGoodsColgroup =
    L"<colgroup style=\"text-align:center\"><col style=\"width:35%\"><col style=\"width:14%\">"
    L"<col style=\"width:13%\"><col style=\"width:8%\"><col style=\"width:8%\">"
    L"<col style=\"width:11%\"><col style=\"width:11%\"></colgroup>";
// Opens a cell with left and bottom borders. The first goods cell has its own markup without the
// left one, since the surrounding div already draws that edge.
constexpr const wchar_t* kCell =
    L"<td style=\"border-left:1px solid #ddd;border-bottom:1px solid #ddd\">";
constexpr const wchar_t* kNone = L"无";

void AppendEscaped(std::wstring& out, std::wstring_view text)
{
    out += HtmlHexEscape(text);
}

// For optional texts: an empty one shows as kNone, so the cell is not left blank.
void AppendOrNone(std::wstring& out, const std::wstring& text)
{
    if (text.empty())
        out += kNone;
    else
        AppendEscaped(out, text);
}

// Closes the current cell and opens the next, so a cell must already be open; the last cell of a
// row is closed by hand.
void AppendNextCell(std::wstring& out)
{
    out += L"</td>";
    out += kCell;
}

// An empty note leaves out its label too, not just its text.
void AppendNote(std::wstring& out, const wchar_t* label, const std::wstring& text)
{
    if (text.empty())
        return;
    out += L"<p><strong>";
    out += label;
    out += L"</strong>";
    AppendEscaped(out, text);
    out += L"</p>";
}

// Writes one table row of seven cells, in the order of the goods header: item, properties, outer
// id, price, quantity, refund, status.
void AppendOrderRow(std::wstring& out, const CTBOrderItem& order,
                    const DetailPageSettings& settings)
{
    // The address is escaped once as a whole and used for both the picture link and the title
    // link. The further parameter is appended afterwards with its ampersand already written as an
    // entity; adding it before the escaping would encode it twice.
    const std::wstring snapshot =
        HtmlHexEscape(settings.tradeHost + L"/trade/detail/tradeSnap.htm?tradeID=" + order.oid);
    out += L"<tr><td style=\"border-bottom:1px solid #ddd\"><div style=\"margin-left:10px\">"
           L"<div style=\"width:50px;float:left\"><a href=\"";
    out += snapshot;
    out += L"&amp;snapShot=true\" target=\"_blank\"><img src=\"";
    AppendEscaped(out, order.pic_path);
    out += L"\" width=\"100%\"></a></div><div style=\"margin-left:60px;text-align:left\"><p>"
           L"<a href=\"";
    out += snapshot;
    out += L"&amp;snapShot=true\" target=\"_blank\">";
    AppendEscaped(out, order.title);
    out += L"</a></p></div></div></td>";
    out += kCell;
    AppendOrNone(out, order.sku_properties_name);
    AppendNextCell(out);
    AppendOrNone(out, order.outer_iid);
    AppendNextCell(out);
    AppendEscaped(out, order.price);
    AppendNextCell(out);
    out += std::to_wstring(order.num);
    AppendNextCell(out);
    // The refund text is looked up only for an active refund; any other refund status shows as
    // kNone.
    if (IsRefundActive(order.refund_status)) {
        out += L"<strong>";
        AppendEscaped(out, GetTradeCodeText(L"refund_status", order.refund_status.c_str()));
        out += L"</strong>";
    } else {
        out += kNone;
    }
    out += L"</td>";
    out += L"<td style=\"border-left:1px solid #ddd;border-bottom:1px solid #ddd\"><strong>";
    AppendEscaped(out, GetTradeCodeText(L"status", order.status.c_str()));
    out += L"</strong></td></tr>";
}

// Three columns per row. The last row holds the form in one cell and lets the address span the
// other two.
void AppendPackageTable(std::wstring& out, const PackageBatchRecord& package,
                        const DetailPageSettings& settings)
{
    out += L"<div><table style=\"width:100%\"><colgroup><col style=\"width:35%\">"
           L"<col style=\"width:35%\"><col style=\"width:30%\"></colgroup><tbody>";
    out += L"<tr><td>包裹编号：";
    AppendEscaped(out, package.packagecode);
    out += L"</td><td>包裹生成时间：";
    AppendEscaped(out, package.batch_created);
    out += L"</td><td>批次号：";
    AppendEscaped(out, package.batch_name);
    out += L"</td></tr><tr><td>物流公司：";
    AppendEscaped(out, package.expressname);
    out += L"</td><td>快递单号：";
    AppendEscaped(out, package.waybill_code);
    out += L"</td><td>";
    AppendEscaped(out, package.package_memo);
    out += L"</td></tr><tr><td>昵称：";
    AppendEscaped(out, package.buyer_nick);
    out += L"</td><td>电话：";
    AppendEscaped(out, package.receiver_mobile);
    out += L"</td><td>姓名：";
    AppendEscaped(out, package.receiver_name);
    // Submitting the form navigates to an about: address rather than a web page. It carries
    // seller_nick and package_id as hidden plain-text fields, so the names, the action and the
    // encoding have to match whatever handles that navigation.
    out += L"</td></tr><tr><td><form action=\"about:tb_orv:dax_open_decrypt_batch\" "
           L"method=\"post\" enctype=\"text/plain\"><input type=\"hidden\" name=\"seller_nick\" "
           L"value=\"";
    AppendEscaped(out, package.seller_nick);
    out += L"\"/><input type=\"hidden\" name=\"package_id\" value=\"";
    out += std::to_wstring(package.id);
    out += L"\"/>查看买家信息<input type=\"image\" src=\"";
    AppendEscaped(out, settings.webHost + L"/img/openlock.png");
    out += L"\"/></form></td><td colspan = \"2\">地址：";
    AppendEscaped(out, package.receiver_name);
    out += L"，";
    AppendEscaped(out, package.receiver_mobile);
    // The phone is optional and brings its own separator, so a missing one does not leave two
    // commas in a row.
    if (!package.receiver_phone.empty()) {
        out += L"，";
        AppendEscaped(out, package.receiver_phone);
    }
    out += L"，";
    // State, city, district and street address follow each other without separators, forming one
    // continuous address.
    AppendEscaped(out, package.receiver_state);
    AppendEscaped(out, package.receiver_city);
    AppendEscaped(out, package.receiver_district);
    AppendEscaped(out, package.receiver_address);
    out += L"</td></tr></tbody></table></div><hr>";
}

} // namespace

std::wstring BuildPackageTradeBlock(const TradeWithOrders* trade,
                                    const std::vector<std::wstring>& oids,
                                    const DetailPageSettings& settings)
{
    // A trade that could not be supplied still gets a block, so the page shows the gap and the
    // remaining trades follow.
    if (trade == nullptr)
        return kMissingTradeBlock;
    const TradeRecord& record = trade->trade;
    std::wstring out =
        L"<div style=\"border:1px solid #ddd\"><table style=\"background:#eaf8ff;"
        L"border:1px solid #ececec;margin-bottom:5px;text-align:center;width:100%\">";
    out += kGoodsColgroup;
    // The text cell spans six columns and the flag picture takes the seventh, matching the
    // colgroup.
    out += L"<tbody><tr><td colspan=\"6\" align=\"left\"><label><span style=\"margin-left:50px\">"
           L"订单号:";
    AppendEscaped(out, record.tid);
    out += L"</span><span style=\"margin-left:50px\">创建时间: ";
    AppendEscaped(out, record.created);
    out += L"</span><span style=\"margin-left:50px\">支付时间: ";
    AppendEscaped(out, record.pay_time);
    out += L"</span></label></td><td><img src=\"";
    AppendEscaped(out, settings.iconHost + L"/sys/common/icon/trade/op_memo_");
    // The seller flag number completes the icon's file name: flag 3 gives "op_memo_3.png".
    out += std::to_wstring(record.seller_flag);
    out += L".png\"></td></tr></tbody></table>";
    out += L"<table style=\"margin-bottom:5px;text-align:center;width:100%;table-layout:fixed\">";
    out += kFixedGoodsColgroup;
    out += L"<tbody>";
    for (const auto& order : trade->orders) {
        // A trade can hold orders that are not in this package; just those listed in oids are
        // shown. If none matches, the block keeps its header above an empty table.
        if (std::find(oids.begin(), oids.end(), order->oid) != oids.end())
            AppendOrderRow(out, *order, settings);
    }
    out += L"</tbody></table></div>";
    return out;
}

std::wstring BuildPackagePage(const PackageBatchRecord& package, const CTidOidMap& trades,
                              const TradeLoader& loadTrade, const DetailPageSettings& settings)
{
    std::wstring out = L"<html><head><title></title></head><body style=\"text-align:center\">"
                       L"<div style=\"margin:0 auto;width:98%\"><div style=\"text-align:left\">";
    AppendNote(out, L"买家留言：", package.buyer_messages);
    AppendNote(out, L"卖家备注：", package.seller_memos);
    out += L"</div><hr>";
    AppendPackageTable(out, package, settings);
    out += L"<div><table style=\"background:#f9f9f9;border:1px solid #ececec;margin-bottom:5px;"
           L"text-align:center;width:100%\">";
    out += kGoodsColgroup;
    out += L"<tbody><tr><td>宝贝</td><td>宝贝属性</td><td>商家编码</td><td>单价</td><td>数量</td>"
           L"<td>售后</td><td>交易状态</td></tr></tbody></table></div>";
    std::vector<std::wstring> tids;
    trades.GetTids(tids);
    for (const std::wstring& tid : tids) {
        std::vector<std::wstring> oids;
        trades.GetOids(tid, oids);
        // The loaded trade lives for one pass of the loop, so only one is held at a time. The
        // block copies what it needs into the page before the trade is released.
        const std::unique_ptr<TradeWithOrders> trade = loadTrade(tid);
        out += BuildPackageTradeBlock(trade.get(), oids, settings);
    }
    out += L"</div></body></html>";
    return out;
}

std::wstring BuildPackageOperLogPage(const std::vector<PackageOperLogRow>& rows)
{
    // Heading and rows are two tables with the same 20/20/60 widths, which keeps the columns
    // aligned. With no rows, the heading still appears.
    std::wstring out =
        L"<html><head><title></title></head><body style=\"text-align:center\">"
        L"<div style=\"margin:0 auto;width:98%\"><div><table style=\"background:#f9f9f9;"
        L"border:1px solid #ececec;margin-bottom:5px;text-align:center;width:100%\">"
        L"<colgroup style=\"text-align:center\"><col style=\"width:20%\"><col style=\"width:20%\">"
        L"<col style=\"width:60%\"></colgroup>"
        L"<tbody><tr><td>时间</td><td>操作</td><td>备注</td></tr></tbody></table></div>"
        L"<div><table style=\"margin-bottom:5px;text-align:center;width:100%;table-layout:fixed\">"
        L"<colgroup style=\"text-align:center\"><col style=\"width:20%\"><col style=\"width:20%\">"
        L"<col style=\"width:60%\"></colgroup><tbody>";
    for (const PackageOperLogRow& row : rows) {
        out += L"<tr>";
        out += kCell;
        AppendEscaped(out, row.created);
        AppendNextCell(out);
        // The operation type is stored as a number and turned into its text here.
        AppendEscaped(out, GetPackageOperText(row.opertype));
        AppendNextCell(out);
        AppendEscaped(out, row.desc);
        out += L"</td>";
    }
    out += L"</tbody></table></div></div></body></html>";
    return out;
}

// Appends to rows without clearing it, so the caller passes an empty vector. On false it may still
// hold the rows read before the failure.
bool LoadPackageOperLogRows(CUserDB& db, const std::wstring& packageId,
                            std::vector<PackageOperLogRow>& rows)
{
    std::wstring sql = L"select created,opertype,desc from oper_log where packageid=";
    AppendSqlQuoted(sql, packageId);
    sql += L" order by id asc;";
    // The try block covers stepping through the rows as well as starting the query, since either
    // can throw. No rows at all still counts as success.
    try {
        CppSQLite3Query query = db.ExecQueryWide(sql);
        for (; !query.eof(); query.nextRow()) {
            PackageOperLogRow& row = rows.emplace_back();
            row.created = Utf8ToWide(query.getStringField(0));
            row.opertype = query.getIntField(1);
            row.desc = Utf8ToWide(query.getStringField(2));
        }
        return true;
    } catch (const CppSQLite3Exception& error) {
        LogError("operation log of package cannot be read: %d %s", error.errorCode(),
                 error.errorMessage());
        return false;
    }
}
