/*
 * Binds the address parser to the program's global client and credentials, and names a receiver's
 * missing fields in one message.
 */
#include "shipping/SupplementReceiver.h"

AddressParseFn VendorAddressParser()
{
    return [](const std::wstring& text, DaxAddress& address, ManualResetEvent* cancel) {
        return ParseAddressByDax(text, address, g_DaxRestClient, g_CredentialList, cancel);
    };
}

std::wstring MissingReceiverFieldsText(const SupplementReceiver& receiver)
{
    // The values are references into receiver, so nothing is copied.
    const struct {
        const std::wstring& value;
        const wchar_t* label;
    } required[] = {{receiver.name, L"【收件人姓名】"},
                    {receiver.state, L"【收件人省份】"},
                    {receiver.city, L"【收件人城市】"},
                    {receiver.address, L"【收件人详细地址】"},
                    {receiver.mobile, L"【收件人手机】"}};
    std::wstring text;
    for (const auto& [value, label] : required)
        if (value.empty())
            text += label;
    // With city and mobile empty the result is "【收件人城市】【收件人手机】为必填项".
    return text.empty() ? text : text + L"为必填项";
}
