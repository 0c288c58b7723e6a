#include "shipping/ImportAddressRecord.h"

CImportAddressRecord::CImportAddressRecord() : CDReportRecordBase(8, false)
{
    for (CXTPReportRecordItemText* item :
         {&waybill_code, &receiver_name, &receiver_mobile, &receiver_phone, &receiver_state,
          &receiver_city, &receiver_district, &receiver_address})
        AddItem(item);
    waybill_code.SetEditable(false);
}

bool CImportAddressRecord::Parse(const std::wstring& line, const AddressParseFn& parse,
                                 CSupplementOrderNumbers& numbers, ManualResetEvent* cancel)
{
    import_state = kNotUsable;
    DaxAddress address;
    if (!parse || parse(line, address, cancel) != 0)
        return false;
    if (address.name.empty() || (address.mobile.empty() && address.phone.empty()))
        return false;
    waybill_code.SetValue(kWaybillToFetchText);
    receiver_name.SetValue(address.name);
    receiver_mobile.SetValue(address.mobile);
    receiver_phone.SetValue(address.phone);
    receiver_state.SetValue(address.province);
    receiver_city.SetValue(address.city);
    receiver_district.SetValue(address.area);
    receiver_address.SetValue(address.detail);
    order_no = numbers.Next();
    import_state = kWaiting;
    return true;
}

SupplementReceiver CImportAddressRecord::Receiver() const
{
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
    waybill_code.SetValue(L"失败");
    m_previewText = reason;
    m_errorMark = 1;
    ShowPreview(true);
}
