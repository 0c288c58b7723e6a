/*
 * Constant tables for the trade list: the columns its SELECT names and the columns its grid shows.
 * The two are ordered independently and linked by field name, not by position. In the grid table
 * the item number equals the row's place, 0 to 44, and the id is the item plus 100, so the
 * outer_iids row at item 36 has the id 136 that TradeListColumnId::OuterIids names. A new grid row
 * must keep both sequences going and raise kTradeListCellCount: surplus rows do not compile, while
 * missing ones would be filled with empty definitions.
 */
#include "trades/TradeListColumns.h"

// The adjacent literals are joined into one string, so each piece except the last must end with a
// comma; without it the last name of one line and the first of the next would run together.
// Positions count from zero, from c.id at 0 to c.encrypt_buyer_nick at 58. Inserting a name in the
// middle shifts those behind it, so the row reader and kTradeListSelectColumnCount have to change
// with this list. The header's extern declaration gives this constant external linkage; a const
// defined without it would be private to this source.
const wchar_t* const kTradeListSelectColumns =
    L"c.id,c.seller_nick,c.pic_paths,c.payment,c.post_fee,c.receiver_name,c.receiver_state,"
    L"c.receiver_address,c.receiver_zip,c.receiver_mobile,c.receiver_phone,c.receiver_country,"
    L"c.receiver_town,c.receiver_city,c.receiver_district,c.consign_time,c.received_payment,"
    L"c.tid,c.status,c.type,c.num_count,c.nums,c.num_iids,c.titles,c.prices,c.discount_fee,"
    L"c.has_post_fee,c.total_fee,c.created,c.pay_time,c.modified,c.end_time,c.buyer_message,"
    L"c.seller_memo,c.seller_flag,c.buyer_nick,c.step_trade_status,c.step_paid_fee,c.mark_desc,"
    L"c.trade_from,c.seller_rate,c.buyer_rate,c.trade_ex,c.item_meal_names,c.outer_iids,"
    L"c.outer_sku_ids,c.sku_properties_names,c.trade_expand,c.trade_expandid,c.ordernum,"
    L"c.custom1,c.custom2,c.custom3,c.removeflag,c.dbmodified,c.dbcreated,c.dbflag,c.dbstate,"
    L"c.encrypt_buyer_nick";

// caption, field, item, width, auto-size, id, icon, sortable, visible
const std::array<ReportColumnDef, kTradeListCellCount> kTradeListColumns = {{
    {L"订单号", L"tid", 0, 130, 1, 100, -1, 1, 1},
    {L"订单数", L"ordernum", 1, 50, 1, 101, -1, 1, 1},
    {L"到账金额", L"received_payment", 2, 60, 1, 102, -1, 1, 1},
    {L"买家旺旺", L"buyer_nick", 3, 80, 1, 103, -1, 1, 1},
    {L"收货城市", L"receiver_city", 4, 60, 1, 104, -1, 1, 1},
    {L"收货姓名", L"receiver_name", 5, 60, 1, 105, -1, 1, 1},
    {L"手机", L"receiver_mobile", 6, 85, 1, 106, -1, 1, 1},
    {L"付款时间", L"pay_time", 7, 124, 1, 107, -1, 1, 1},
    {L"变更时间", L"modified", 8, 124, 1, 108, -1, 1, 1},
    {L"买家留言", L"buyer_message", 9, 80, 1, 109, -1, 1, 1},
    {L"卖家备注", L"seller_memo", 10, 80, 1, 110, -1, 1, 1},
    {L"旗帜", L"seller_flag", 11, 30, 1, 111, -1, 1, 1},
    {L"异常信息", L"mark_desc", 12, 80, 1, 112, -1, 1, 0},
    {L"收货省份", L"receiver_state", 13, 60, 1, 113, -1, 1, 1},
    {L"收货地区", L"receiver_district", 14, 60, 1, 114, -1, 1, 0},
    {L"收货街道", L"receiver_town", 15, 60, 1, 115, -1, 1, 0},
    {L"收货地址", L"receiver_address", 16, 120, 1, 116, -1, 1, 0},
    {L"电话", L"receiver_phone", 17, 60, 1, 117, -1, 1, 1},
    {L"卖家", L"seller_nick", 18, 80, 1, 118, -1, 1, 0},
    {L"发货时间", L"consign_time", 19, 125, 1, 119, -1, 1, 1},
    {L"结束时间", L"end_time", 20, 124, 1, 120, -1, 1, 0},
    {L"卖评", L"seller_rate", 21, 30, 1, 121, -1, 1, 1},
    {L"买评", L"buyer_rate", 22, 30, 1, 122, -1, 1, 1},
    {L"交易状态", L"status", 23, 90, 1, 123, -1, 1, 1},
    {L"类型", L"type", 24, 30, 1, 124, -1, 1, 0},
    {L"实付金额", L"payment", 25, 60, 1, 125, -1, 1, 1},
    {L"商品数量", L"num_count", 26, 60, 1, 126, -1, 1, 1},
    {L"包邮", L"has_post_fee", 27, 30, 1, 127, -1, 1, 0},
    {L"邮费", L"post_fee", 28, 30, 1, 128, -1, 1, 0},
    {L"优惠详情", L"discount_fee", 29, 180, 1, 129, -1, 1, 0},
    {L"总额", L"total_fee", 30, 60, 1, 130, -1, 1, 0},
    {L"定金状态", L"step_trade_status", 31, 60, 1, 131, -1, 1, 0},
    {L"定金", L"step_paid_fee", 32, 60, 1, 132, -1, 1, 0},
    {L"商品", L"titles", 33, 120, 1, 133, -1, 1, 0},
    {L"商品编码", L"num_iids", 34, 90, 1, 134, -1, 1, 0},
    {L"套餐", L"item_meal_names", 35, 80, 1, 135, -1, 1, 0},
    {L"货号", L"outer_iids", 36, 80, 1, 136, -1, 1, 0},
    {L"SKU编码", L"outer_sku_ids", 37, 80, 1, 137, -1, 1, 0},
    {L"销售属性", L"sku_properties_names", 38, 160, 1, 138, -1, 1, 0},
    {L"创建时间", L"created", 39, 124, 1, 139, -1, 1, 0},
    {L"自定义1", L"custom1", 40, 60, 1, 140, -1, 1, 0},
    {L"自定义2", L"custom2", 41, 60, 1, 141, -1, 1, 0},
    {L"自定义3", L"custom3", 42, 60, 1, 142, -1, 1, 0},
    {L"记录状态", L"dbstate", 43, 60, 1, 143, -1, 1, 0},
    {L"交易佣金", L"commission_fee", 44, 60, 1, 144, -1, 1, 0},
}};
