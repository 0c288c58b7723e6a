/*
 * Turns one record into one CSV row, cell by cell, for a list of numeric field ids in the caller's
 * order. An id is a position in the kind's caption table, and the same number selects the value:
 * through a switch for packages, trades and exchange slips, through a column table for order
 * lines. The first three share one row loop and read from filled records; order lines are read
 * straight from the query row, which must come from a select of the column list built here. Text
 * columns pass through a buffer of the calling thread, so each converted value has to be used
 * before the next is fetched.
 */
#include "goods/CsvExportKinds.h"

#include "common/StringParser.h"
#include "common/TextConversion.h"
#include "db/CppSQLite3.h"
#include "db/PackageBatchRecord.h"
#include "db/TradeRecord.h"

#include <array>
#include <string>

namespace {

/// One cell of a field: a text, or a number, optionally with its TAB.
struct Cell {
    std::wstring text;
    bool withTab = false;
};

Cell Text(const std::wstring& value, bool withTab = false)
{
    return {value, withTab};
}

Cell Number(int value)
{
    return {std::to_wstring(value), false};
}

// The position is the field id, and ExchangeCell's case numbers follow it: id 12 is the caption of
// goodsCount. An entry inserted in the middle shifts all later ids, both in the switch and in kept
// templates.
constexpr std::array<std::wstring_view, 16> kExchangeFields{
    L"订单号",   L"订单数",   L"收货省份", L"收货城市", L"收货地区",   L"收货街道",
    L"收货地址", L"收货姓名", L"收货手机", L"收货电话", L"收货虚拟号", L"卖家",
    L"商品数量", L"商家编码", L"销售属性", L"商品"};

// One entry longer than kOrderColumns: the last caption, id 27, has no column of its own and is
// worked out from column 7.
constexpr std::array<std::wstring_view, 28> kOrderFields{
    L"子订单",   L"订单号",   L"商品标题", L"单价",
    L"数量",     L"商品ID",   L"外网编号", L"销售属性",
    L"套餐",     L"实付金额", L"买家旺旺", L"图片链接",
    L"卖家",     L"收货信息", L"运单号",   L"物流公司",
    L"订单状态", L"退款状态", L"外部编码", L"类目",
    L"套餐ID",   L"SkuId",    L"来源",     L"应付金额",
    L"优惠金额", L"调整金额", L"退款ID",   L"销售属性(自动分开)"};

constexpr std::array<std::wstring_view, 26> kPackageFields{
    L"物流编码",     L"运单号",      L"物流公司", L"菜鸟账号", L"收货城市", L"收货姓名",
    L"手机",         L"买家留言",    L"卖家备注", L"旗帜",     L"收货省份", L"收货地区",
    L"收货街道",     L"收货地址",    L"电话",     L"卖家",     L"买家",     L"商品数量",
    L"商品",         L"商品编码",    L"订单编号", L"商家编码", L"销售属性", L"批次",
    L"面单打印时间", L"面单生成时间"};

// Id 29 has a caption but no case in TradeCell, so its cell is empty. Its place in the table keeps
// ids 30 and 31 in line with their cases.
constexpr std::array<std::wstring_view, 32> kTradeFields{
    L"订单号",   L"订单数",   L"到账金额", L"买家旺旺", L"旺旺ID",   L"收货城市", L"收货姓名",
    L"手机",     L"付款时间", L"买家留言", L"卖家备注", L"旗帜",     L"收货省份", L"收货地区",
    L"收货街道", L"收货地址", L"电话",     L"卖家",     L"实付金额", L"商品数量", L"邮费",
    L"优惠详情", L"总额",     L"商品",     L"商品编码", L"套餐",     L"商家编码", L"SKU编码",
    L"销售属性", L"交易佣金", L"订单状态", L"定金"};

// Equal to the size of kOrderColumns, so it is the first id past the real columns. A column added
// there would take this id.
constexpr int kSplitAttributesField = 27;

/// Where an order line's field comes from: its column, whether its value
/// keeps a TAB, whether it is read as a number.
struct OrderColumn {
    const char* column;
    bool withTab;
    bool number;
};

// The position counts twice: as the field id and as the column's index in the select, since
// OrderLineColumnList joins the names in this order. Field 4 therefore reads result column 4, num,
// as a number.
constexpr std::array<OrderColumn, 27> kOrderColumns{{
    {"oid", true, false},
    {"tid", true, false},
    {"title", false, false},
    {"price", false, false},
    {"num", false, true},
    {"num_iid", true, false},
    {"outer_sku_id", true, false},
    {"sku_properties_name", false, false},
    {"item_meal_name", false, false},
    {"payment", false, false},
    {"buyer_nick", false, false},
    {"pic_path", false, false},
    {"seller_nick", false, false},
    {"tradeinfo", false, false},
    {"waybill_code", true, false},
    {"cp_code", false, false},
    {"status", false, false},
    {"refund_status", false, false},
    {"outer_iid", true, false},
    {"cid", true, false},
    {"item_meal_id", true, false},
    {"sku_id", true, false},
    {"order_from", false, false},
    {"total_fee", false, false},
    {"discount_fee", false, false},
    {"adjust_fee", false, false},
    {"refund_id", true, false},
}};

// The index of sku_properties_name in kOrderColumns; it has to follow that entry if the table
// changes.
constexpr int kSkuColumn = 7;

// Case numbers are positions in kPackageFields. The flags are text here, unlike the single number
// TradeCell writes for its flag.
Cell PackageCell(const PackageBatchRecord& p, int field)
{
    switch (field) {
    case 0:
        return Text(p.cp_code);
    case 1:
        return Text(p.waybill_code, true);
    case 2:
        return Text(p.expressname);
    case 3:
        return Text(p.cainiao_username);
    case 4:
        return Text(p.receiver_city);
    case 5:
        return Text(p.receiver_name);
    case 6:
        return Text(p.receiver_mobile);
    case 7:
        return Text(p.buyer_messages);
    case 8:
        return Text(p.seller_memos);
    case 9:
        return Text(p.seller_flags);
    case 10:
        return Text(p.receiver_state);
    case 11:
        return Text(p.receiver_district);
    case 12:
        return Text(p.receiver_town);
    case 13:
        return Text(p.receiver_address);
    case 14:
        return Text(p.receiver_phone);
    case 15:
        return Text(p.seller_nick);
    case 16:
        return Text(p.buyer_nick);
    case 17:
        return Number(p.goods_num);
    case 18:
        return Text(p.titles);
    case 19:
        return Text(p.num_iids, true);
    case 20:
        return Text(p.tidex);
    case 21:
        return Text(p.outer_iids);
    case 22:
        return Text(p.sku_property_names);
    case 23:
        return Text(p.batch_name, true);
    case 24:
        return Text(p.express_print_time);
    case 25:
        return Text(p.batch_created);
    default:
        return {};
    }
}

Cell TradeCell(const TradeRecord& t, int field)
{
    switch (field) {
    case 0:
        return Text(t.tid, true);
    case 1:
        return Number(t.ordernum);
    case 2:
        return Text(t.received_payment);
    case 3:
        return Text(t.buyer_nick);
    case 4:
        return Text(t.encrypt_buyer_nick);
    case 5:
        return Text(t.receiver_city);
    case 6:
        return Text(t.receiver_name);
    case 7:
        return Text(t.receiver_mobile, true);
    case 8:
        return Text(t.pay_time);
    case 9:
        return Text(t.buyer_message);
    case 10:
        return Text(t.seller_memo);
    case 11:
        return Number(t.seller_flag);
    case 12:
        return Text(t.receiver_state);
    case 13:
        return Text(t.receiver_district);
    case 14:
        return Text(t.receiver_town);
    case 15:
        return Text(t.receiver_address);
    case 16:
        return Text(t.receiver_phone);
    case 17:
        return Text(t.seller_nick);
    case 18:
        return Text(t.payment);
    case 19:
        return Number(t.num_count);
    case 20:
        return Text(t.post_fee);
    case 21:
        return Text(t.discount_fee);
    case 22:
        return Text(t.total_fee);
    case 23:
        return Text(t.titles);
    case 24:
        return Text(t.num_iids, true);
    case 25:
        return Text(t.item_meal_names);
    case 26:
        return Text(t.outer_iids, true);
    case 27:
        return Text(t.outer_sku_ids, true);
    case 28:
        return Text(t.sku_properties_names);
    case 30:
        return Text(t.status);
    case 31:
        return Text(t.step_paid_fee);
    default:
        return {}; // 29: the trade row keeps no commission
    }
}

Cell ExchangeCell(const ExchangeSlipValues& s, int field)
{
    switch (field) {
    case 0:
        return Text(s.orderNumbers, true);
    case 1:
        return Number(s.orderCount);
    case 2:
        return Text(s.state);
    case 3:
        return Text(s.city);
    case 4:
        return Text(s.district);
    case 5:
        return Text(s.town);
    case 6:
        return Text(s.address);
    case 7:
        return Text(s.name);
    case 8:
        return Text(s.mobile);
    case 9:
        return Text(s.phone);
    case 10:
        return Text(s.virtualNumber);
    case 11:
        return Text(s.seller);
    case 12:
        return Number(s.goodsCount);
    case 13:
        return Text(s.outerIids, true);
    case 14:
        return Text(s.skuProperties);
    case 15:
        return Text(s.goods);
    default:
        return {};
    }
}

// Cells come out in the order of the ids, and an id listed twice gives two cells. An empty list
// still ends a row, so the file keeps one row per record.
template <class Record, class CellOf>
void WriteRow(CsvExportWriter& writer, const Record& record, const std::vector<int>& fields,
              CellOf cellOf)
{
    for (int field : fields) {
        const Cell cell = cellOf(record, field);
        writer.WriteCell(cell.text, cell.withTab);
    }
    writer.EndRow();
}

} // namespace

// The spans point at constant tables that live as long as the program, so callers may keep them.
std::span<const std::wstring_view> CsvExportFieldCaptions(CsvExportKind kind)
{
    switch (kind) {
    case CsvExportKind::ExchangeSlips:
        return kExchangeFields;
    case CsvExportKind::OrderLines:
        return kOrderFields;
    case CsvExportKind::Packages:
        return kPackageFields;
    case CsvExportKind::Trades:
        return kTradeFields;
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer; the
    // caller then gets an empty span.
    return {};
}

std::vector<std::wstring> SplitSalesAttributes(const std::wstring& skuProperties)
{
    CStringParser parser;
    parser.Parse(skuProperties, DefaultParserOptions(L';'));
    std::vector<std::wstring> values;
    for (int i = 0; i < parser.Count(); ++i) {
        const std::wstring& piece = parser.Token(i);
        const size_t colon = piece.find(L':');
        // Only the first colon splits, so "a:b:c" gives "b:c". A piece without a usable name still
        // adds an empty string, which keeps the values in step with the pieces: "a:1;x;b:2" gives
        // "1", "" and "2".
        values.push_back(colon == std::wstring::npos || colon == 0 ? std::wstring()
                                                                   : piece.substr(colon + 1));
    }
    return values;
}

const std::string& OrderLineColumnList()
{
    // Built on the first call and then shared; the language makes this initialization safe across
    // threads. The comma goes before every name but the first: "oid,tid,title" and so on.
    static const std::string list = [] {
        std::string columns;
        for (const OrderColumn& column : kOrderColumns)
            columns += std::string(columns.empty() ? "" : ",") + column.column;
        return columns;
    }();
    return list;
}

void WriteOrderLineRow(CsvExportWriter& writer, const CppSQLite3Query& row,
                       const std::vector<int>& fields)
{
    for (int field : fields) {
        // This test must come before the range test: 27 is also the size of kOrderColumns, so the
        // next branch would turn it into one empty cell. The number of cells varies with the
        // attributes: for fields 0, 27, 4, an item with two attributes gives four cells.
        if (field == kSplitAttributesField) {
            // Quotes in these cells are doubled like every other cell's.
            for (const std::wstring& value :
                 SplitSalesAttributes(std::wstring(ExportColumnText(row, kSkuColumn))))
                writer.WriteCell(value);
        } else if (field < 0 || field >= static_cast<int>(kOrderColumns.size())) {
            // Ids can come from outside the table, and this branch keeps them from indexing past
            // it. The empty cell holds the place, so later cells stay under their captions.
            writer.WriteCell(L"");
        } else if (kOrderColumns[field].number) {
            writer.WriteCell(std::to_wstring(row.getIntField(field)));
        } else {
            // The view goes straight to the writer, because the next text field overwrites the
            // buffer behind it.
            writer.WriteCell(ExportColumnText(row, field), kOrderColumns[field].withTab);
        }
    }
    writer.EndRow();
}

void WritePackageRow(CsvExportWriter& writer, const PackageBatchRecord& package,
                     const std::vector<int>& fields)
{
    WriteRow(writer, package, fields, PackageCell);
}

void WriteTradeRow(CsvExportWriter& writer, const TradeRecord& trade,
                   const std::vector<int>& fields)
{
    WriteRow(writer, trade, fields, TradeCell);
}

void WriteExchangeSlipRow(CsvExportWriter& writer, const ExchangeSlipValues& slip,
                          const std::vector<int>& fields)
{
    WriteRow(writer, slip, fields, ExchangeCell);
}

std::wstring_view ExportColumnText(const CppSQLite3Query& row, int column)
{
    // The buffer is kept for the thread: the export converts millions of values.
    thread_local std::wstring buffer;
    const char* text = row.getStringField(column);
    const std::string_view utf8(text);
    // One wide character needs at least one UTF-8 byte, so the byte count is always enough room: a
    // three-byte Chinese character reserves three places and fills one. The buffer only grows, so
    // the returned length, not the buffer's size, marks the end of the value; older text may
    // follow it.
    if (buffer.size() < utf8.size())
        buffer.resize(utf8.size());
    return {buffer.data(), Utf8ToWideInto(utf8, buffer.data())};
}
