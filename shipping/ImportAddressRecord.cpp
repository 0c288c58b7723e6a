/*
 * Turns one line of an address file into a grid row and carries that row through its run. Parse
 * checks the parsed receiver before it touches any cell, Receiver reads the cells back so that
 * edits made in the grid reach the task, and MarkDone or MarkFailed shows the outcome.
 */
#include "shipping/ImportAddressRecord.h"

#include "net/DaxAddress.h"

CImportAddressRecord::CImportAddressRecord() : CDReportRecordBase(8, false)
{
    for (CXTPReportRecordItemText* item :
         {&waybill_code, &receiver_name, &receiver_mobile, &receiver_phone, &receiver_state,
          &receiver_city, &receiver_district, &receiver_address})
        AddItem(item);
    waybill_code.SetEditable(false);
}

namespace {

/// "缺少" and the parts a waybill needs that the parser did not find, or
/// empty when the receiver can be used. The address is named only beside a
/// missing name or telephone: it alone does not reject a line.
std::wstring MissingReceiverParts(const DaxAddress& address)
{
    // A line with only a name gives "缺少手机或电话"; one with no name, number or detail gives
    // "缺少收件人姓名、手机或电话、收件地址".
    std::wstring missing;
    const auto add = [&missing](const wchar_t* part) {
        missing += (missing.empty() ? L"缺少" : L"、") + std::wstring(part);
    };
    if (address.name.empty())
        add(L"收件人姓名");
    if (address.mobile.empty() && address.phone.empty())
        add(L"手机或电话");
    if (!missing.empty() && address.detail.empty())
        add(L"收件地址");
    return missing;
}

} // namespace

bool CImportAddressRecord::Parse(const std::wstring& line, const AddressParseFn& parse,
                                 CSupplementOrderNumbers& numbers, ManualResetEvent* cancel)
{
    // Reset first, so every early return leaves the row not usable and without an old reason.
    import_state = kNotUsable;
    rejection.clear();
    DaxAddress address;
    if (!parse || parse(line, address, cancel) != 0) {
        rejection = kAddressNotParsedText;
        return false;
    }
    rejection = MissingReceiverParts(address);
    if (!rejection.empty())
        return false;
    waybill_code.SetValue(kWaybillToFetchText);
    receiver_name.SetValue(address.name);
    receiver_mobile.SetValue(address.mobile);
    receiver_phone.SetValue(address.phone);
    receiver_state.SetValue(address.province);
    receiver_city.SetValue(address.city);
    receiver_district.SetValue(address.area);
    receiver_address.SetValue(address.detail);
    // Drawn only after all checks have passed, so a rejected line uses up no order number.
    order_no = numbers.Next();
    import_state = kWaiting;
    return true;
}

SupplementReceiver CImportAddressRecord::Receiver() const
{
    // The values are matched by position, so this order must follow the fields of
    // SupplementReceiver.
    return {receiver_name.GetValue(),   receiver_mobile.GetValue(), receiver_phone.GetValue(),
            receiver_state.GetValue(),  receiver_city.GetValue(),   receiver_district.GetValue(),
            receiver_address.GetValue()};
}

void CImportAddressRecord::MarkDone(const std::wstring& waybillCode)
{
    import_state = kDone;
    waybill_code.SetValue(waybillCode);
    m_errorMark = 0;
    m_previewText.clear();
    ShowPreview(false);
}

void CImportAddressRecord::MarkFailed(const std::wstring& reason)
{
    // import_state is left as it is, so a later run can tell the row is still waiting although its
    // cell no longer shows "待获取".
    waybill_code.SetValue(L"失败");
    m_previewText = reason;
    m_errorMark = 1;
    ShowPreview(true);
}
