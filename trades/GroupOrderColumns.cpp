#include "trades/GroupOrderColumns.h"

// The blank before b.receiver_district belongs to the text the list has
// always sent.
const wchar_t* const kGroupOrderSelectColumns =
    L"a.id,a.oid,a.tid,a.title,a.price,a.num,a.num_iid,a.outer_sku_id,a.sku_properties_name,"
    L"a.item_meal_name,a.payment,a.buyer_nick,b.modified,a.pic_path,a.seller_nick,a.tradeinfo,"
    L"a.waybill_code,a.cp_code,a.printexpress_time,a.printexpress_flag,a.invoice_code,"
    L"a.printinvoice_time,a.printinvoice_flag,a.is_sh_ship,a.consign_time,a.status,"
    L"a.refund_status,a.outer_iid,a.buyer_rate,a.seller_rate,a.cid,a.estimate_con_time,"
    L"a.item_meal_id,a.sku_id,a.order_from,a.total_fee,a.discount_fee,a.adjust_fee,"
    L"a.refund_id,a.is_oversold,a.is_service_order,a.end_time,a.shipping_type,a.is_daixiao,"
    L"a.store_code,a.zhengji_status,a.shipper,a.custom1,a.custom2,a.custom3,a.dbstate,"
    L"b.receiver_name,b.receiver_state,b.receiver_address,b.receiver_mobile,b.receiver_phone,"
    L"b.receiver_town,b.receiver_city, b.receiver_district,b.status,b.buyer_message,"
    L"b.seller_memo,b.seller_flag,b.pay_time,b.created,b.encrypt_receiver_name,"
    L"b.encrypt_receiver_address,b.encrypt_receiver_mobile,b.encrypt_receiver_phone,"
    L"b.encrypt_buyer_nick";

// caption, field, item, width, auto-size, id, icon, sortable, visible
const std::array<ReportColumnDef, kGroupOrderCellCount> kGroupOrderColumns = {{
    {L"子订单", L"oid", 0, 80, 1, 200, -1, 0, 1},
    {L"订单号", L"tid", 1, 80, 1, 201, -1, 0, 1},
    {L"商品标题", L"title", 2, 160, 1, 202, -1, 0, 1},
    {L"单价", L"price", 3, 30, 1, 203, -1, 1, 1},
    {L"数量", L"num", 4, 30, 1, 204, -1, 1, 1},
    {L"商品ID", L"num_iid", 5, 60, 1, 205, -1, 0, 1},
    {L"外网编号", L"outer_sku_id", 6, 60, 1, 206, -1, 1, 1},
    {L"销售属性", L"sku_properties_name", 7, 80, 1, 207, -1, 1, 1},
    {L"套餐", L"item_meal_name", 8, 80, 1, 208, -1, 1, 1},
    {L"实付金额", L"payment", 9, 60, 1, 209, -1, 1, 1},
    {L"支付时间", L"pay_time", 10, 60, 1, 107, -1, 1, 1},
    {L"买家旺旺", L"buyer_nick", 11, 60, 1, 210, -1, 0, 1},
    {L"卖家", L"seller_nick", 12, 60, 1, 213, -1, 1, 1},
    {L"收货信息", L"tradeinfo", 13, 180, 1, 214, -1, 1, 1},
    {L"运单号", L"waybill_code", 14, 60, 1, 215, -1, 0, 1},
    {L"物流公司", L"cp_code", 15, 60, 1, 216, -1, 1, 1},
    {L"面单时间", L"printexpress_time", 16, 60, 1, 217, -1, 1, 1},
    {L"面单打标", L"printexpress_flag", 17, 60, 1, 218, -1, 1, 1},
    {L"货单号", L"invoice_code", 18, 60, 1, 219, -1, 0, 1},
    {L"货单时间", L"printinvoice_time", 19, 60, 1, 220, -1, 1, 1},
    {L"货单打标", L"printinvoice_flag", 20, 60, 1, 221, -1, 1, 1},
    {L"发货标记", L"is_sh_ship", 21, 30, 1, 222, -1, 1, 1},
    {L"发货时间", L"consign_time", 22, 60, 1, 223, -1, 1, 1},
    {L"订单状态", L"status", 23, 60, 1, 224, -1, 1, 1},
    {L"退款状态", L"refund_status", 24, 60, 1, 225, -1, 1, 1},
    {L"外部编码", L"outer_iid", 25, 60, 1, 226, -1, 1, 1},
    {L"买评", L"buyer_rate", 26, 30, 1, 227, -1, 1, 1},
    {L"卖评", L"seller_rate", 27, 30, 1, 228, -1, 1, 1},
    {L"类目", L"cid", 28, 60, 1, 229, -1, 1, 1},
    {L"来源", L"order_from", 29, 60, 1, 233, -1, 1, 1},
    {L"应付金额", L"total_fee", 30, 60, 1, 234, -1, 1, 1},
    {L"优惠金额", L"discount_fee", 31, 60, 1, 235, -1, 1, 1},
    {L"调整金额", L"adjust_fee", 32, 60, 1, 236, -1, 1, 1},
    {L"结束时间", L"end_time", 33, 60, 1, 240, -1, 1, 1},
    {L"运送方式", L"shipping_type", 34, 60, 1, 241, -1, 1, 1},
    {L"创建时间", L"created", 35, 60, 1, 139, -1, 1, 1},
    {L"修改日期", L"modified", 36, 60, 1, 211, -1, 1, 1},
    {L"旗标", L"seller_flag", 37, 40, 1, 111, -1, 1, 1},
    {L"买家留言", L"buyer_message", 38, 40, 1, 109, -1, 0, 1},
    {L"备注", L"seller_memo", 39, 40, 1, 110, -1, 0, 1},
    {L"自定义1", L"custom1", 40, 60, 1, 246, -1, 1, 1},
    {L"自定义2", L"custom2", 41, 60, 1, 247, -1, 1, 1},
    {L"自定义3", L"custom3", 42, 60, 1, 248, -1, 1, 1},
    {L"记录状态", L"dbstate", 43, 35, 1, 249, -1, 1, 1},
}};
