#include "packages/PackageListColumns.h"

// caption, field, item, width, auto-size, id, icon, sortable, visible
const std::array<ReportColumnDef, kPackageListCellCount> kPackageListColumns = {{
    {L"包裹号", L"package_code", 0, 140, 1, 300, -1, 1, 1},
    {L"物流公司", L"express_name", 1, 80, 1, 301, -1, 1, 1},
    {L"运单号", L"waybill_code", 2, 120, 1, 302, -1, 1, 1},
    {L"省份", L"receiver_state", 3, 40, 1, 303, -1, 1, 1},
    {L"城市", L"receiver_city", 4, 40, 1, 304, -1, 1, 1},
    {L"收货人", L"receiver_name", 5, 60, 1, 305, -1, 1, 1},
    {L"手机", L"receiver_mobile", 6, 86, 1, 306, -1, 1, 1},
    {L"买家昵称", L"buyer_nick", 7, 80, 1, 307, -1, 1, 1},
    {L"子订单数", L"oid_num", 8, 50, 1, 308, -1, 1, 1},
    {L"子订单号", L"oids", 9, 140, 1, 309, -1, 1, 1},
    {L"买家留言", L"buyer_messages", 10, 120, 1, 310, -1, 1, 1},
    {L"卖家备注", L"seller_memos", 11, 120, 1, 311, -1, 1, 1},
    {L"物品数量", L"goodsnum", 12, 60, 1, 312, -1, 1, 1},
    {L"物品属性", L"sku_property_names", 13, 120, 1, 313, -1, 1, 1},
    {L"货号", L"outer_iids", 14, 80, 1, 314, -1, 1, 1},
    {L"快递打印", L"is_express_print", 15, 80, 1, 315, -1, 1, 1},
    {L"快递打印时间", L"express_print_time", 16, 130, 1, 316, -1, 1, 1},
    {L"快递模板", L"express_facesheet_templatename", 17, 80, 1, 317, -1, 1, 1},
    {L"货单打印", L"is_invoice_print", 18, 80, 1, 318, -1, 1, 1},
    {L"货单打印时间", L"invoice_print_time", 19, 130, 1, 319, -1, 1, 1},
    {L"货单模板", L"invoice_facesheet_templatename", 20, 80, 1, 320, -1, 1, 1},
    {L"批次号", L"batchpackage_name", 21, 120, 1, 321, -1, 1, 1},
    {L"卖家昵称", L"seller_nick", 22, 80, 1, 322, -1, 1, 1},
    {L"包裹生成时间", L"package_created", 23, 130, 1, 323, -1, 1, 1},
    {L"包裹备注", L"package_memo", 24, 130, 1, 324, -1, 1, 1},
}};

// The three counts share one internal name.
const std::array<ReportColumnDef, kBatchListCellCount> kBatchListColumns = {{
    {L"批次名称", L"name", 0, 140, 1, 400, -1, 1, 1},
    {L"包裹数", L"package_count", 1, 60, 1, 401, -1, 1, 1},
    {L"商品数", L"package_count", 2, 60, 1, 402, -1, 1, 1},
    {L"订单数", L"package_count", 3, 60, 1, 403, -1, 1, 1},
    {L"生成日期", L"created", 4, 130, 1, 404, -1, 1, 1},
    {L"物流公司", L"expressname", 5, 80, 1, 405, -1, 1, 1},
    {L"快递模板", L"express_facesheet_templatename", 6, 120, 1, 406, -1, 1, 1},
    {L"快递批打时间", L"express_print_time", 7, 130, 1, 407, -1, 1, 1},
    {L"货单模板", L"invoice_facesheet_templatename", 8, 120, 1, 408, -1, 1, 1},
    {L"货单批打时间", L"invoice_print_time", 9, 130, 1, 409, -1, 1, 1},
}};
