/*
 * These two tables describe the sub-order list from both ends: what its SELECT reads and how the
 * grid presents it. The grid has one column per selected field except the leading a.id, in the
 * same order, so item n shows select column n + 1: oid is item 0 and select column 1, dbstate is
 * item 49 and select column 50. Column ids are 200 plus the item, which is how num_iid (item 5)
 * gets 205 and outer_iid (item 26) gets 226, the values the header's id constants repeat.
 */
#include "trades/OrderListColumns.h"

// The row reader goes by position, so inserting, removing or swapping a name here shifts what
// later fields receive unless the reader changes with it. The column count in the header must
// follow too, since nothing ties it to this text at compile time. The pieces are joined by the
// compiler into one string; each piece but the last therefore ends in its own comma, without which
// the names on both sides of the break would run together. There is no trailing comma, so the
// statement can continue directly with its FROM part.
const wchar_t* const kOrderListSelectColumns =
    L"a.id,a.oid,a.tid,a.title,a.price,a.num,a.num_iid,a.outer_sku_id,a.sku_properties_name,"
    L"a.item_meal_name,a.payment,a.buyer_nick,a.modified,a.pic_path,a.seller_nick,a.tradeinfo,"
    L"a.waybill_code,a.cp_code,a.printexpress_time,a.printexpress_flag,a.invoice_code,"
    L"a.printinvoice_time,a.printinvoice_flag,a.is_sh_ship,a.consign_time,a.status,"
    L"a.refund_status,a.outer_iid,a.buyer_rate,a.seller_rate,a.cid,a.estimate_con_time,"
    L"a.item_meal_id,a.sku_id,a.order_from,a.total_fee,a.discount_fee,a.adjust_fee,a.refund_id,"
    L"a.is_oversold,a.is_service_order,a.end_time,a.shipping_type,a.is_daixiao,a.store_code,"
    L"a.zhengji_status,a.shipper,a.custom1,a.custom2,a.custom3,a.dbstate";

// caption, field, item, width, auto-size, id, icon, sortable, visible
const std::array<ReportColumnDef, kOrderListCellCount> kOrderListColumns = {{
    {L"子订单", L"oid", 0, 80, 1, 200, -1, 1, 1},
    {L"订单号", L"tid", 1, 80, 1, 201, -1, 1, 1},
    {L"商品标题", L"title", 2, 160, 1, 202, -1, 1, 1},
    {L"单价", L"price", 3, 30, 1, 203, -1, 1, 1},
    {L"数量", L"num", 4, 30, 1, 204, -1, 1, 1},
    {L"商品ID", L"num_iid", 5, 60, 1, 205, -1, 1, 1},
    {L"外网编号", L"outer_sku_id", 6, 60, 1, 206, -1, 1, 1},
    {L"销售属性", L"sku_properties_name", 7, 80, 1, 207, -1, 1, 1},
    {L"套餐", L"item_meal_name", 8, 80, 1, 208, -1, 1, 1},
    {L"实付金额", L"payment", 9, 60, 1, 209, -1, 1, 1},
    {L"买家旺旺", L"buyer_nick", 10, 60, 1, 210, -1, 1, 1},
    {L"修改日期", L"modified", 11, 60, 1, 211, -1, 1, 1},
    {L"图片链接", L"pic_path", 12, 120, 1, 212, -1, 1, 1},
    {L"卖家", L"seller_nick", 13, 60, 1, 213, -1, 1, 1},
    {L"收货信息", L"tradeinfo", 14, 180, 1, 214, -1, 1, 1},
    {L"运单号", L"waybill_code", 15, 60, 1, 215, -1, 1, 1},
    {L"物流公司", L"cp_code", 16, 60, 1, 216, -1, 1, 1},
    {L"面单时间", L"printexpress_time", 17, 60, 1, 217, -1, 1, 1},
    {L"面单打印", L"printexpress_flag", 18, 60, 1, 218, -1, 1, 1},
    {L"货单号", L"invoice_code", 19, 60, 1, 219, -1, 1, 1},
    {L"货单时间", L"printinvoice_time", 20, 60, 1, 220, -1, 1, 1},
    {L"货单打印", L"printinvoice_flag", 21, 60, 1, 221, -1, 1, 1},
    {L"发货标记", L"is_sh_ship", 22, 30, 1, 222, -1, 1, 1},
    {L"发货时间", L"consign_time", 23, 60, 1, 223, -1, 1, 1},
    {L"订单状态", L"status", 24, 60, 1, 224, -1, 1, 1},
    {L"退款状态", L"refund_status", 25, 60, 1, 225, -1, 1, 1},
    {L"外部编码", L"outer_iid", 26, 60, 1, 226, -1, 1, 1},
    {L"买评", L"buyer_rate", 27, 30, 1, 227, -1, 1, 1},
    {L"卖评", L"seller_rate", 28, 30, 1, 228, -1, 1, 1},
    {L"类目", L"cid", 29, 60, 1, 229, -1, 1, 1},
    {L"预计发货", L"estimate_con_time", 30, 60, 1, 230, -1, 1, 1},
    {L"套餐ID", L"item_meal_id", 31, 60, 1, 231, -1, 1, 1},
    {L"SkuId", L"sku_id", 32, 60, 1, 232, -1, 1, 1},
    {L"来源", L"order_from", 33, 60, 1, 233, -1, 1, 1},
    {L"应付金额", L"total_fee", 34, 60, 1, 234, -1, 1, 1},
    {L"优惠金额", L"discount_fee", 35, 60, 1, 235, -1, 1, 1},
    {L"调整金额", L"adjust_fee", 36, 60, 1, 236, -1, 1, 1},
    {L"退款ID", L"refund_id", 37, 60, 1, 237, -1, 1, 1},
    {L"超卖", L"is_oversold", 38, 30, 1, 238, -1, 1, 1},
    {L"服务订单", L"is_service_order", 39, 60, 1, 239, -1, 1, 1},
    {L"结束时间", L"end_time", 40, 60, 1, 240, -1, 1, 1},
    {L"运送方式", L"shipping_type", 41, 60, 1, 241, -1, 1, 1},
    {L"代销", L"is_daixiao", 42, 60, 1, 242, -1, 1, 1},
    {L"仓库编码", L"store_code", 43, 60, 1, 243, -1, 1, 1},
    {L"征集状态", L"zhengji_status", 44, 60, 1, 244, -1, 1, 1},
    {L"仓储信息", L"shipper", 45, 80, 1, 245, -1, 1, 1},
    {L"自定义1", L"custom1", 46, 60, 1, 246, -1, 1, 1},
    {L"自定义2", L"custom2", 47, 60, 1, 247, -1, 1, 1},
    {L"自定义3", L"custom3", 48, 60, 1, 248, -1, 1, 1},
    {L"记录状态", L"dbstate", 49, 35, 1, 249, -1, 1, 1},
}};
