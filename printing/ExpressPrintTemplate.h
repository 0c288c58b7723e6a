#pragma once

// The e-waybill template ("快递面单模板"): one row of
// custom_express_print_templates in the trade database, tying a shop's
// waybill subscription (company, branch and its shipping address) to a
// cloud-print template, the print component's printer, the sender and the
// goods-text settings. The package builder and the batch print load templates
// by id; only the template manager saves them. Each caller loads into its own
// record; the trade database object serialises the statements, so any thread
// may call these.

#include <string>
#include <string_view>
#include <vector>

class CUserDB;

struct _tag_ExpressPrintTemplate {
    int id = 0;    ///< -1 in the manager: no template
    int state = 0; ///< 1 complete ("有效"), 0 incomplete
    std::wstring name;
    std::wstring seller_nick;
    std::wstring user_id;
    std::wstring logistics_name;
    std::wstring cp_code;
    std::wstring template_url;
    std::wstring template_id;
    std::wstring template_name;
    std::wstring branch_code;
    std::wstring branch_name;
    int branch_status = 0; ///< 1 shown as "正常"
    int allocated_quantity = 0;
    int cancel_quantity = 0;
    int print_quantity = 0;
    int quantity = 0;
    std::wstring segment_code;
    std::wstring shipp_address_detail;
    std::wstring shipp_address_province;
    std::wstring shipp_address_city;
    std::wstring shipp_address_district;
    std::wstring shipp_address_town;
    std::wstring sender_mobile;
    std::wstring sender_name;
    std::wstring sender_phone;
    std::wstring service_info; ///< as stored; product_type and service_list decoded from it
    std::wstring printer_name;
    std::wstring print_trade_info; ///< kept as loaded; nothing edits it
    int print_trade_keys = 0;      ///< goods-text item bits (GoodsPrintText.h)
    std::wstring print_splitchar;  ///< separator of the goods-text items
    std::wstring product_type;
    std::wstring service_list;

    bool operator==(const _tag_ExpressPrintTemplate&) const = default;
};

/// 1 and the record filled when the row exists, else 0 with the record left
/// exactly as it was. Opens the trade database ("tbtrade") when needed.
int LoadExpressPrintTemplate(CUserDB& db, int id, _tag_ExpressPrintTemplate& record);

/// The required items (those the manager marks with "*") the record leaves
/// empty, by their captions without the mark, in the manager's order:
/// "面单账号", "物流服务商", "面单模板", "服务网点", "网点发货地址", "手机号",
/// "姓名", "打印机". A record is complete ("有效", state 1) when none is.
std::vector<std::wstring> MissingExpressTemplateItems(const _tag_ExpressPrintTemplate& record);
/// "电子面单模板配置不完整，缺少：" and the missing items joined by "、".
std::wstring IncompleteExpressTemplateText(const std::vector<std::wstring>& missing);

/// Updates the row of the record's id with every column but name and
/// position, service_info rebuilt from the product type and service list.
/// Nothing for a negative id. The statement's change count, or 0 for a
/// negative id, -2 when it failed or the database cannot be opened.
int SaveExpressPrintTemplate(CUserDB& db, const _tag_ExpressPrintTemplate& record);

/// The stored service_info text: "<xml_data>", the non-empty parts as
/// "<product_type>" / "<service_list>" elements holding Base64 of their ANSI
/// code page bytes, "</xml_data>". Stored rows rely on this form.
std::wstring BuildExpressServiceInfo(std::wstring_view productType, std::wstring_view serviceList);

/// Reads a service_info text back; a missing element (or text that is not
/// XML) gives an empty part.
void ReadExpressServiceInfo(std::wstring_view serviceInfo, std::wstring& productType,
                            std::wstring& serviceList);
