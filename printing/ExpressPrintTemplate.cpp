/*
 * Loads and saves rows of custom_express_print_templates and reports which required values a
 * template lacks. Loading reads the columns by position into a temporary record and unpacks
 * service_info into product_type and service_list; saving packs these two again and updates the
 * row by id. The select list, ReadTemplateRow and the column calls of the save name the same
 * columns separately, so a new column has to be added to each of them. The two text helpers at the
 * end work on the record alone and need no database.
 */
#include "printing/ExpressPrintTemplate.h"

#include "common/Base64.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "common/XmlTree.h"
#include "db/QueryRows.h"
#include "db/UserDB.h"

#include <utility>

namespace {

// Opens the database on first use; one that is already open is taken as it is.
bool EnsureOpen(CUserDB& db)
{
    return db.IsOpened() || db.OpenOnce(L"tbtrade", 1);
}

// Base64 uses only letters, digits, "+", "/" and "=", so the value needs no XML escaping. The
// element name is written as given and must be a valid XML name.
void AppendElement(std::wstring& out, const wchar_t* name, std::wstring_view text)
{
    // An empty part writes no element at all; the reader turns a missing element back into an
    // empty text.
    if (text.empty())
        return;
    const std::string bytes = WideToAnsi(text);
    out += L'<';
    out += name;
    out += L'>';
    out += Base64EncodeToString(bytes.data(), static_cast<long long>(bytes.size()));
    out += L"</";
    out += name;
    out += L'>';
}

std::wstring DecodedElement(const XmlNodeRef& root, const wchar_t* name)
{
    return Base64DecodeToString(WideToUtf8A(GetXmlElementText(root, name)).c_str());
}

// Reads strictly by position: every text() or number() call takes the next column. The assignments
// must therefore stay in the order of the select list in LoadExpressPrintTemplate; swapping two of
// them, or adding one in the middle of only one list, shifts values into the wrong members.
void ReadTemplateRow(const CppSQLite3Query& query, _tag_ExpressPrintTemplate& record)
{
    int field = 0;
    auto text = [&] { return Utf8ToWide(query.getStringField(field++)); };
    auto number = [&] { return query.getIntField(field++); };
    record.id = number();
    record.state = number();
    record.name = text();
    record.seller_nick = text();
    record.user_id = text();
    record.logistics_name = text();
    record.cp_code = text();
    record.template_id = text();
    record.template_url = text();
    record.template_name = text();
    record.branch_code = text();
    record.branch_name = text();
    record.branch_status = number();
    record.allocated_quantity = number();
    record.cancel_quantity = number();
    record.print_quantity = number();
    record.quantity = number();
    record.segment_code = text();
    record.shipp_address_detail = text();
    record.shipp_address_province = text();
    record.shipp_address_city = text();
    record.shipp_address_district = text();
    record.shipp_address_town = text();
    record.service_info = text();
    record.printer_name = text();
    record.print_trade_info = text();
    record.print_trade_keys = number();
    record.print_splitchar = text();
    record.sender_mobile = text();
    record.sender_name = text();
    record.sender_phone = text();
}

} // namespace

// Product type "A" with an empty service list gives an xml_data element holding a single
// product_type element with the text "QQ==".
std::wstring BuildExpressServiceInfo(std::wstring_view productType, std::wstring_view serviceList)
{
    std::wstring text = L"<xml_data>";
    AppendElement(text, L"product_type", productType);
    AppendElement(text, L"service_list", serviceList);
    text += L"</xml_data>";
    return text;
}

void ReadExpressServiceInfo(std::wstring_view serviceInfo, std::wstring& productType,
                            std::wstring& serviceList)
{
    // The input is converted to its own byte buffer before either output is assigned, and is not
    // read again after that.
    const std::string bytes = WideToUtf8A(serviceInfo);
    const XmlNodeRef root(ParseXml(bytes.data(), bytes.size()), true);
    productType = DecodedElement(root, L"product_type");
    serviceList = DecodedElement(root, L"service_list");
}

int LoadExpressPrintTemplate(CUserDB& db, int id, _tag_ExpressPrintTemplate& record)
{
    if (!EnsureOpen(db))
        return 0;
    // Filled in place of the caller's record, which is replaced only after the row was read and
    // service_info decoded. This is what keeps the record unchanged on failure.
    _tag_ExpressPrintTemplate loaded;
    const int rows = ForEachRow(
        db,
        L"select id,state,name,seller_nick,user_id,logistics_name,cp_code,template_id,"
        L"template_url,template_name,branch_code,branch_name,branch_status,allocated_quantity,"
        L"cancel_quantity,print_quantity,quantity,segment_code,shipp_address_detail,"
        L"shipp_address_province,shipp_address_city,shipp_address_district,shipp_address_town,"
        L"service_info,printer_name,print_trade_info,print_trade_keys,print_splitchar,"
        L"sender_mobile,sender_name,sender_phone from custom_express_print_templates where id=" +
            std::to_wstring(id) + L';',
        "e-waybill template load", [&](const CppSQLite3Query& query, int row) {
            // Only the first row counts; a further one would otherwise overwrite it.
            if (row == 0)
                ReadTemplateRow(query, loaded);
        });
    // Zero means no such row and a negative count a failed select; callers get 0 for both.
    if (rows <= 0)
        return 0;
    ReadExpressServiceInfo(loaded.service_info, loaded.product_type, loaded.service_list);
    record = std::move(loaded);
    return 1;
}

// Builds one update statement from the whole record, so the caller must pass a fully loaded
// record: members left at their defaults overwrite the stored values.
int SaveExpressPrintTemplate(CUserDB& db, const _tag_ExpressPrintTemplate& record)
{
    // Checked before the database is opened, so saving while no template is shown has no side
    // effect.
    if (record.id < 0)
        return 0;
    if (!EnsureOpen(db))
        return -2;
    std::wstring sql = L"update custom_express_print_templates set ";
    bool first = true;
    // Starts an assignment, with a comma before every column but the first:
    // "state=1,seller_nick=...".
    auto column = [&](const wchar_t* name) {
        if (!first)
            sql += L',';
        first = false;
        sql += name;
        sql += L'=';
    };
    // Texts go through AppendSqlQuoted, since names and addresses may contain quote characters;
    // numbers are written bare.
    auto text = [&](const wchar_t* name, std::wstring_view value) {
        column(name);
        AppendSqlQuoted(sql, value);
    };
    auto number = [&](const wchar_t* name, int value) {
        column(name);
        sql += std::to_wstring(value);
    };
    number(L"state", record.state);
    text(L"seller_nick", record.seller_nick);
    text(L"user_id", record.user_id);
    text(L"logistics_name", record.logistics_name);
    text(L"cp_code", record.cp_code);
    text(L"template_id", record.template_id);
    text(L"template_url", record.template_url);
    text(L"template_name", record.template_name);
    text(L"branch_code", record.branch_code);
    text(L"branch_name", record.branch_name);
    number(L"branch_status", record.branch_status);
    number(L"allocated_quantity", record.allocated_quantity);
    number(L"cancel_quantity", record.cancel_quantity);
    number(L"print_quantity", record.print_quantity);
    number(L"quantity", record.quantity);
    text(L"segment_code", record.segment_code);
    text(L"shipp_address_detail", record.shipp_address_detail);
    text(L"shipp_address_province", record.shipp_address_province);
    text(L"shipp_address_city", record.shipp_address_city);
    text(L"shipp_address_district", record.shipp_address_district);
    text(L"shipp_address_town", record.shipp_address_town);
    // Rebuilt from the two decoded members; record.service_info itself is not written. A change
    // therefore has to be made in product_type or service_list, and the record's service_info
    // keeps its old text after a save.
    text(L"service_info", BuildExpressServiceInfo(record.product_type, record.service_list));
    text(L"printer_name", record.printer_name);
    text(L"print_trade_info", record.print_trade_info);
    number(L"print_trade_keys", record.print_trade_keys);
    text(L"print_splitchar", record.print_splitchar);
    text(L"sender_mobile", record.sender_mobile);
    text(L"sender_name", record.sender_name);
    text(L"sender_phone", record.sender_phone);
    sql += L" where id=" + std::to_wstring(record.id) + L';';
    // SQLite counts the rows the where clause matched, even if the values stayed the same, so 0
    // here means that the row no longer exists.
    return db.ExecDMLWide(sql);
}

// The table holds pointers into the record and is used only during the call; its order is the
// order of the captions returned.
std::vector<std::wstring> MissingExpressTemplateItems(const _tag_ExpressPrintTemplate& record)
{
    // A branch without a code (a direct-mode company) still has a name: the
    // subscription reader names an unnamed one.
    const std::pair<const std::wstring*, const wchar_t*> required[] = {
        {&record.seller_nick, L"面单账号"},
        {&record.cp_code, L"物流服务商"},
        {&record.template_url, L"面单模板"},
        {&record.branch_name, L"服务网点"},
        {&record.shipp_address_detail, L"网点发货地址"},
        {&record.sender_mobile, L"手机号"},
        {&record.sender_name, L"姓名"},
        {&record.printer_name, L"打印机"},
    };
    std::vector<std::wstring> missing;
    // A value of only spaces and tabs counts as missing, just like an empty one: for " " the
    // search finds no other character and returns npos.
    for (const auto& [value, caption] : required)
        if (value->find_first_not_of(L" \t") == std::wstring::npos)
            missing.emplace_back(caption);
    return missing;
}

// The separator goes before each item but the first, so two missing items read "姓名、打印机". An empty
// list leaves the bare prefix, so callers should test the list first.
std::wstring IncompleteExpressTemplateText(const std::vector<std::wstring>& missing)
{
    std::wstring text = L"电子面单模板配置不完整，缺少：";
    for (size_t i = 0; i < missing.size(); ++i)
        text += (i ? L"、" : L"") + missing[i];
    return text;
}
