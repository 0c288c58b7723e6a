#pragma once

// What the gift panel's account and sender dialogs decide without a window:
// the warning for each refused binding, where the accepted authorisation
// string is kept, and the sender check. The services bundle names the gift
// client and database the dialogs work with, so tests can give their own.

#include "db/GiftRecords.h"
#include "db/UserDB.h"
#include "goods/GiftSiteClient.h"

#include <functional>
#include <string>

/// The gift client and database a gift dialog uses; openDatabase opens the
/// database when it is not open yet (false when it cannot be).
struct GiftDialogServices {
    GiftSiteClient* client = nullptr;
    CUserDB* database = nullptr;
    std::function<bool()> openDatabase;
};

/// The gift module's rows of the gift database's userconfig table.
namespace GiftUserConfig {
inline constexpr const wchar_t* kAuthName = L"TB";
inline constexpr int kAuthKey = 1;
inline constexpr int kAuthIvalue = 1;
inline constexpr const wchar_t* kExpressDictName = L"giftexpressdict";
inline constexpr int kExpressDictKey = 4;
inline constexpr const wchar_t* kGoodsDictName = L"giftgoodsdict";
inline constexpr int kGoodsDictKey = 5;
} // namespace GiftUserConfig

inline constexpr const wchar_t* kGiftEnterAuthText = L"输入授权字符串";
inline constexpr const wchar_t* kGiftAuthNotStoredText = L"保存授权字符串失败，请重新绑定";
inline constexpr const wchar_t* kGiftSenderNotStoredText = L"保存发件人信息失败，请重新设置";
inline constexpr const wchar_t* kGiftExpressNotStoredText = L"保存物流信息失败，请重新选择";

/// The warning for a GiftSiteClient::BindAuthString result; null for 1 (bound).
const wchar_t* GiftBindFailureText(int result);

/// Keeps the accepted authorisation string (it holds the account's secret,
/// so it lives only in the encrypted gift database); false when it is not
/// stored, and kGiftAuthNotStoredText says so.
bool StoreGiftAuthString(CUserDB& database, const std::wstring& text);

/// The warning for an empty sender name or phone; null when both are given.
const wchar_t* CheckGiftSenderInput(const std::wstring& name, const std::wstring& phone);
/// The sender with the given name and mobile; the other fields as they were.
SenderInfo WithGiftSenderInput(SenderInfo sender, const std::wstring& name,
                               const std::wstring& phone);
