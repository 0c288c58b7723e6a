#pragma once

// One exchange sheet: the values printed on one paper waybill of a carrier
// outside the e-waybill service. The sheet builder fills one per package
// (receiver decrypted, sender from the exchange template, the running
// waybill number); the exchange print copies the row's sheet into its
// current sheet and fills the template's elements from it by field name.
// Plain data.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _tag_ExchangePrintTemplateFieldContent {
    int sequence = 0; ///< 1, 2, 3 ... in the order the sheets were made
    std::wstring waybill_code;
    std::wstring receiver_name;
    std::wstring receiver_state;
    std::wstring receiver_city;
    std::wstring receiver_district;
    std::wstring receiver_address;
    std::wstring receiver_town;
    std::wstring receiver_mobile;
    std::wstring receiver_phone;
    std::wstring receiver_private_mobile; ///< a virtual number's own number, else empty
    std::wstring receiver_full;           ///< composed by the print
    std::wstring g_seller_state;
    std::wstring g_seller_city;
    std::wstring g_seller_district;
    std::wstring g_seller_town;
    std::wstring g_seller_name;
    std::wstring g_seller_mobile;
    std::wstring g_seller_address;
    std::wstring g_localtime; ///< filled by the print
    std::wstring goodslist;   ///< a virtual number's delivery note, else empty
    std::wstring titles;
    std::wstring outer_iids;
    std::wstring sku_property_names;
    std::wstring seller_nick;
    std::wstring tid;
    int goods_num = 0;
    int tidcount = 0;
};

/// The builder's sheets, owned, in the order they were made.
using CExchangeSheetList = std::vector<std::unique_ptr<_tag_ExchangePrintTemplateFieldContent>>;

/// The sheet's text printed for a template field name (exact comparison);
/// null for any other name ("const_str", "const_rect", empty ...).
const std::wstring* ExchangeSheetFieldText(const _tag_ExchangePrintTemplateFieldContent& sheet,
                                           std::wstring_view fieldName);

class CPrintElementList;

/// The exchange print's current sheet for a row's sheet: the receiver, the
/// waybill number, the delivery note and the sender texts copied,
/// receiver_full = state + city + district + address, g_localtime = local now.
void CopyExchangeSheetForPrint(const _tag_ExchangePrintTemplateFieldContent& row,
                               _tag_ExchangePrintTemplateFieldContent& current);

/// Sets every element's text for the sheet: a field element (kind 0) prints
/// its title, "：" and the value (the value alone without a title), fixed
/// texts and frames (kinds 3, 4) their name, the other kinds the value. An
/// element whose field is not a sheet text prints its name.
void FillExchangeElementValues(CPrintElementList& elements,
                               const _tag_ExchangePrintTemplateFieldContent& sheet);
