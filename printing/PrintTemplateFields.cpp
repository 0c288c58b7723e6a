/*
 * Keeps the field tables of both designers as constant arrays and finds the row that belongs to a
 * template element. The accessors hand out spans over these arrays, so a row pointer from the
 * search stays valid for the whole run. The label lookup builds on that search, while the list
 * text needs just one row. Field ids are local to a table: receiver_mobile is 7 in one and 10 in
 * the other, so an element must be looked up in the table of its own designer.
 */
#include "printing/PrintTemplateFields.h"

namespace {

// Here each id equals its row index, but the lookup does not rely on it, because the other table
// breaks that pattern.
constexpr PrintTemplateField kExchangeFields[] = {
    {0, L"打印标签", L"说明", L"", 10, 0},
    {1, L"收货姓名", L"", L"receiver_name", 12, 0},
    {2, L"收货省份", L"", L"receiver_state", 12, 0},
    {3, L"收货城市", L"", L"receiver_city", 12, 0},
    {4, L"收货地区", L"", L"receiver_district", 12, 0},
    {5, L"收货街道", L"", L"receiver_town", 12, 0},
    {6, L"收货地址", L"", L"receiver_address", 12, 0},
    {7, L"收货手机", L"", L"receiver_mobile", 12, 0},
    {8, L"收货电话", L"", L"receiver_phone", 12, 0},
    {9, L"收货虚拟号", L"针对虚拟号订单，平台将会用虚拟号替换真实手机号",
     L"receiver_private_mobile", 12, 0},
    {10, L"收货详细地址", L"收货人 省+市+区+街道+地址", L"receiver_full", 12, 0},
    {11, L"发货姓名", L"", L"g_seller_name", 12, 0},
    {12, L"发货手机", L"", L"g_seller_mobile", 12, 0},
    {13, L"发货地址", L"", L"g_seller_address", 12, 0},
    {14, L"打印时间", L"年-月-日 时:分:秒", L"g_localtime", 10, 0},
    {15, L"自定义打印内容",
     L"可以通过模板上设置自定义打印内容信息，包括短标题、重量、件数、属性、货号", L"goodslist", 10,
     0},
    {16, L"固定字符串", L"打印设定的文字内容", L"const_str", 12, 3},
    {17, L"面单号", L"快递运单号", L"waybill_code", 9, 1},
    {18, L"发货省份", L"", L"g_seller_state", 12, 0},
    {19, L"发货城市", L"", L"g_seller_city", 12, 0},
    {20, L"发货区", L"", L"g_seller_district", 12, 0},
    {21, L"发货街道", L"", L"g_seller_town", 12, 0},
};

// Ids have gaps and one repeats, so an id is no index: row 9 already holds id 10. The order of the
// two rows with id 28 matters, since the first is the fallback for an unknown name.
constexpr PrintTemplateField kInvoiceFields[] = {
    {0, L"打印标签", L"说明", L"", 10, 0},
    {1, L"包裹号", L"包裹编码", L"package_code", 9, 1},
    {2, L"面单号", L"快递运单号", L"waybill_code", 9, 1},
    {3, L"买家旺旺", L"买家账号", L"buyer_nick", 10, 0},
    {4, L"收货姓名", L"", L"receiver_name", 12, 0},
    {5, L"收货省份", L"", L"receiver_state", 12, 0},
    {6, L"收货城市", L"", L"receiver_city", 12, 0},
    {7, L"收货地区", L"", L"receiver_district", 12, 0},
    {8, L"收货地址", L"", L"receiver_address", 12, 0},
    {10, L"收货手机", L"", L"receiver_mobile", 12, 0},
    {11, L"收货电话", L"", L"receiver_phone", 12, 0},
    {12, L"买家备注", L"", L"buyer_message", 10, 0},
    {13, L"卖家备注", L"", L"seller_memo", 10, 0},
    {14, L"快递单打印时间", L"", L"express_printtime", 10, 0},
    {15, L"发货单打印时间", L"发货单打印时间", L"invoice_printtime", 10, 0},
    {16, L"收货信息", L"收货人 省+市+区+详细地址+姓名+电话", L"receiver_full", 12, 0},
    {17, L"发货姓名", L"", L"g_seller_name", 12, 0},
    {18, L"发货电话", L"", L"g_seller_phone", 12, 0},
    {19, L"发货手机", L"", L"g_seller_mobile", 12, 0},
    {20, L"发货单位名称", L"", L"g_seller_organize", 12, 0},
    {21, L"发货地址", L"", L"g_seller_address", 12, 0},
    {22, L"发货省份", L"", L"g_seller_state", 12, 0},
    {23, L"发货城市", L"", L"g_seller_city", 12, 0},
    {24, L"发货地区", L"", L"g_seller_district", 12, 0},
    {25, L"发货邮编", L"", L"g_seller_zip", 12, 0},
    {26, L"当前年", L"", L"g_localtime_year", 10, 0},
    {27, L"当前月", L"", L"g_localtime_month", 10, 0},
    {28, L"当前日", L"", L"g_localtime_day", 10, 0},
    {28, L"当前时间", L"当前时分秒", L"g_localtime_time", 10, 0},
    {29, L"系统时间", L"年-月-日 时:分:秒", L"g_localtime", 10, 0},
    {34, L"旗帜", L"", L"seller_flags", 12, 0},
    {36, L"宝贝名称", L"", L"goods_titles", 10, 0},
    {37, L"货号", L"", L"goods_outeriids", 10, 0},
    {38, L"宝贝属性", L"", L"sku_prop_names", 10, 0},
    {39, L"卖家旺旺", L"", L"seller_nick", 10, 0},
    {40, L"交易编号", L"", L"tids", 9, 1},
    {41, L"订单编号", L"", L"oids", 9, 1},
    {44, L"宝贝列表", L"可以通过模板上设置宝贝详情配置打印信息，包括短标题、重量、件数、属性、货号",
     L"goodslist", 10, 2},
    {48, L"实付金额", L"同上", L"payment", 10, 0},
    {50, L"任务ID", L"当前打印任务编号", L"taskid", 12, 0},
    {51, L"固定字符串", L"打印设定的文字内容", L"const_str", 12, 3},
    {52, L"矩形", L"打印矩形框", L"const_rect", 12, 4},
    {53, L"二维码", L"打印二维码", L"qrbarcode", 12, 5},
    {54, L"图片", L"JPG图片", L"picture", 12, 6},
};

} // namespace

PrintTemplateFieldTable ExchangePrintTemplateFields()
{
    return kExchangeFields;
}

PrintTemplateFieldTable InvoicePrintTemplateFields()
{
    return kInvoiceFields;
}

// Id 28 with name g_localtime_time passes the g_localtime_day row, remembers it, then returns the
// next row on the name match. Id 28 with an unknown name ends with the remembered g_localtime_day
// row.
const PrintTemplateField* FindTemplateField(PrintTemplateFieldTable table,
                                            const _tag_PrintElement& element)
{
    const PrintTemplateField* byId = nullptr;
    // Starting at 1 keeps the heading out, so an element with field id 0 gets null.
    for (size_t i = 1; i < table.size(); ++i) {
        const PrintTemplateField& row = table[i];
        if (row.fieldId != element.fieldid)
            continue;
        if (element.fieldname == row.fieldName)
            return &row;
        // Only the first row of the id is remembered; a later one must not replace it.
        if (!byId)
            byId = &row;
    }
    return byId;
}

std::wstring TemplateFieldLabel(PrintTemplateFieldTable table, const _tag_PrintElement& element)
{
    const PrintTemplateField* row = FindTemplateField(table, element);
    return row ? row->label : L"未知标签";
}

std::wstring TemplateFieldListText(const PrintTemplateField& field)
{
    std::wstring text = field.label;
    // Tests the first character, so a description must be an empty string and not null. The
    // waybill_code row gives 面单号：快递运单号, the receiver_name row just 收货姓名.
    if (*field.description) {
        text += L"：";
        text += field.description;
    }
    return text;
}
