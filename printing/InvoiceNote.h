#pragma once

// One delivery note: the values a delivery-note template prints for one
// package, its goods list, and the marking of a printed note. Filled by the
// delivery-note prints on their worker thread; plain data and free
// functions, so every rule is testable without a window.

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

class CPrintElementList;
class CUserDB;
struct CPackageInfo;

struct _tag_InvoicePrintTemplateFieldContent {
    std::wstring package_code;
    std::wstring waybill_code;
    std::wstring buyer_nick;
    std::wstring receiver_name;
    std::wstring receiver_state;
    std::wstring receiver_city;
    std::wstring receiver_district;
    std::wstring receiver_address;
    std::wstring receiver_mobile;
    std::wstring receiver_phone;
    std::wstring buyer_message;
    std::wstring seller_memo;
    std::wstring express_printtime;
    std::wstring invoice_printtime; ///< the previous delivery-note print, empty on the first
    std::wstring receiver_full;
    std::wstring g_seller_name; ///< the g_seller_* texts and payment stay empty
    std::wstring g_seller_phone;
    std::wstring g_seller_mobile;
    std::wstring g_seller_organize;
    std::wstring g_seller_address;
    std::wstring g_seller_state;
    std::wstring g_seller_city;
    std::wstring g_seller_district;
    std::wstring g_seller_zip;
    std::wstring g_localtime_year;
    std::wstring g_localtime_month;
    std::wstring g_localtime_day;
    std::wstring g_localtime_time;
    std::wstring g_localtime;
    std::wstring seller_flags;
    std::wstring goods_titles;
    std::wstring goods_outeriids;
    std::wstring sku_prop_names;
    std::wstring seller_nick;
    std::wstring tids;
    std::wstring oids;
    std::wstring goodslist; ///< built when an element first asks for it
    std::wstring payment;
    std::wstring taskid;
    // Read only by the goods list.
    int oidcount = 0;
    std::wstring num_iids;
    std::wstring nums;
};

/// The note of the package at local time `now`, the task text as the row
/// shows it; the goods list is left empty.
void FillInvoiceFieldContent(const CPackageInfo& package, const std::tm& now,
                             const std::wstring& taskid,
                             _tag_InvoicePrintTemplateFieldContent& content);

/// The note's text of a template field name (exact comparison); null for
/// any other name (const_str, const_rect, qrbarcode, picture ...).
const std::wstring* InvoiceFieldText(const _tag_InvoicePrintTemplateFieldContent& content,
                                     std::wstring_view fieldName);

/// A goods number's short title, empty when it has none.
using ShortTitleLookup = std::function<std::wstring(const std::wstring& numIid)>;

/// Goods-list options of an element: its content's leading digits, 19
/// (number, title, quantity) when it is empty. Bits: 1 item number, 2
/// title, 4 sales properties, 8 outer id, 16 quantity.
int InvoiceGoodsListOptions(const std::wstring& content);

/// One line per sub-order: the circled number, the short title (else the
/// title), the properties, the outer id and the quantity as the options
/// ask, each followed by "， ", then CR LF. One sub-order takes each list
/// whole; several split each list at ",", a missing piece reading empty.
std::wstring BuildInvoiceGoodsList(const _tag_InvoicePrintTemplateFieldContent& content,
                                   int options, const ShortTitleLookup& shortTitle);

/// Sets every element's print text for the note; the first goodslist
/// element builds the goods list with its options, later ones print the same.
void FillInvoiceElementValues(CPrintElementList& elements,
                              _tag_InvoicePrintTemplateFieldContent& content,
                              const ShortTitleLookup& shortTitle);

/// A printed note, as recorded with its package.
struct InvoicePrintMark {
    int packageId = 0;
    std::wstring printTime; ///< "YYYY-MM-DD hh:mm:ss"
    std::wstring templateName;
    int templateId = 0;
    std::wstring printerName;
    /// The partner note counts as the waybill print as well.
    bool alsoWaybill = false;
};

/// In one transaction: the package row, its sub-orders (by package_oid),
/// one operation-log row per sub-order (opertype 3, then 2 when it is also
/// the waybill print) and the package's own rows. True when committed;
/// otherwise everything is rolled back and errorText says why.
bool MarkInvoicePrinted(CUserDB& db, const InvoicePrintMark& mark, std::wstring& errorText);
