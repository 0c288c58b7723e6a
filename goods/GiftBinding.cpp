/*
 * Stateless helpers for the gift dialogs: two choose a warning text, where null means there is
 * nothing to warn of, one stores the authorisation string, and one merges the typed sender fields
 * into a record.
 */
#include "goods/GiftBinding.h"

const wchar_t* GiftBindFailureText(int result)
{
    switch (result) {
    case 1:
        return nullptr;
    case -2:
        return L"输入的授权字符串无效，不符合标准，请从网站上拷贝正确的授权字符串";
    case -1:
        return L"获取服务器地址失败，请联系客服";
    // Takes in 0 and any other unlisted result.
    default:
        return L"效验授权字符串无效，请正确绑定授权字符串";
    }
}

bool StoreGiftAuthString(CUserDB& database, const std::wstring& text)
{
    return database.SetUserConfig(GiftUserConfig::kAuthName, GiftUserConfig::kAuthKey, text,
                                  GiftUserConfig::kAuthIvalue);
}

const wchar_t* CheckGiftSenderInput(const std::wstring& name, const std::wstring& phone)
{
    if (name.empty())
        return L"输入发件人姓名";
    if (phone.empty())
        return L"输入发件人手机号码";
    return nullptr;
}

// The sender comes in by value, so the caller's own record stays unchanged.
SenderInfo WithGiftSenderInput(SenderInfo sender, const std::wstring& name,
                               const std::wstring& phone)
{
    sender.sender_name = name;
    sender.sender_mobile = phone;
    return sender;
}
