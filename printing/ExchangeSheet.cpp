/*
 * Looks up, copies and prints the texts of one exchange sheet. A print first calls
 * CopyExchangeSheetForPrint, which brings the row's values into the current sheet and composes the
 * full receiver text and the time, then FillExchangeElementValues, which resolves each template
 * element through ExchangeSheetFieldText. The functions keep no state between calls, so the
 * elements follow a new row only after both steps have run again.
 */
#include "printing/ExchangeSheet.h"

#include "common/TimeTexts.h"
#include "printing/PrintElementList.h"
#include "printing/TemplateElementText.h"

#include <utility>

// Searches a fixed table from field name to struct member and returns the address of that member
// inside the given sheet, so the pointer lives no longer than the sheet. A known field with no
// value gives a pointer to an empty string, not null. Struct members without a table entry, such
// as titles or tid, cannot be printed by name.
const std::wstring* ExchangeSheetFieldText(const _tag_ExchangePrintTemplateFieldContent& sheet,
                                           std::wstring_view fieldName)
{
    using Sheet = _tag_ExchangePrintTemplateFieldContent;
    static const std::pair<std::wstring_view, std::wstring Sheet::*> kFields[] = {
        {L"receiver_name", &Sheet::receiver_name},
        {L"receiver_state", &Sheet::receiver_state},
        {L"receiver_city", &Sheet::receiver_city},
        {L"receiver_district", &Sheet::receiver_district},
        {L"receiver_town", &Sheet::receiver_town},
        {L"receiver_address", &Sheet::receiver_address},
        {L"receiver_mobile", &Sheet::receiver_mobile},
        {L"receiver_phone", &Sheet::receiver_phone},
        {L"receiver_private_mobile", &Sheet::receiver_private_mobile},
        {L"receiver_full", &Sheet::receiver_full},
        {L"g_seller_state", &Sheet::g_seller_state},
        {L"g_seller_city", &Sheet::g_seller_city},
        {L"g_seller_district", &Sheet::g_seller_district},
        {L"g_seller_town", &Sheet::g_seller_town},
        {L"g_seller_name", &Sheet::g_seller_name},
        {L"g_seller_mobile", &Sheet::g_seller_mobile},
        {L"g_seller_address", &Sheet::g_seller_address},
        {L"g_localtime", &Sheet::g_localtime},
        {L"goodslist", &Sheet::goodslist},
        {L"waybill_code", &Sheet::waybill_code},
    };
    for (const auto& [name, member] : kFields)
        if (name == fieldName)
            return &(sheet.*member);
    return nullptr;
}

void CopyExchangeSheetForPrint(const _tag_ExchangePrintTemplateFieldContent& row,
                               _tag_ExchangePrintTemplateFieldContent& current)
{
    current.sequence = row.sequence;
    current.receiver_name = row.receiver_name;
    current.receiver_state = row.receiver_state;
    current.receiver_city = row.receiver_city;
    current.receiver_district = row.receiver_district;
    current.receiver_town = row.receiver_town;
    current.receiver_address = row.receiver_address;
    current.receiver_mobile = row.receiver_mobile;
    current.receiver_phone = row.receiver_phone;
    current.receiver_private_mobile = row.receiver_private_mobile;
    // Composed here from the row's parts, so any receiver_full in the row is ignored. The parts
    // are joined without separators: "A", "B", "C" and "D" give "ABCD".
    current.receiver_full =
        row.receiver_state + row.receiver_city + row.receiver_district + row.receiver_address;
    current.g_localtime = FormatNow();
    current.goodslist = row.goodslist;
    current.waybill_code = row.waybill_code;
    // The builder filled the sender from the template: a sheet without it
    // would reach the courier with an empty sender.
    current.g_seller_state = row.g_seller_state;
    current.g_seller_city = row.g_seller_city;
    current.g_seller_district = row.g_seller_district;
    current.g_seller_town = row.g_seller_town;
    current.g_seller_name = row.g_seller_name;
    current.g_seller_mobile = row.g_seller_mobile;
    current.g_seller_address = row.g_seller_address;
}

void FillExchangeElementValues(CPrintElementList& elements,
                               const _tag_ExchangePrintTemplateFieldContent& sheet)
{
    // A null result is passed on as it is: it marks an element whose field is no sheet text.
    for (const auto& element : elements.GetElements())
        SetTemplateElementText(*element, ExchangeSheetFieldText(sheet, element->fieldname));
}
