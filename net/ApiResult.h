#pragma once

// The platform result codes: one 32-bit value returned by every remote API
// call, with a readable error text beside it. Callers compare with kApiOk and
// with the named codes where a case needs its own handling; logs and callers
// compare numerically, so the values never change.

#include <cstdint>
#include <string>

using ApiResult = uint32_t;

inline constexpr ApiResult kApiOk = 0;
/// No usable answer: transfer failure, cancel event set, server-side error.
inline constexpr ApiResult kApiCancelled = 0x80000000;
/// No credential entry for the account; nothing was sent.
inline constexpr ApiResult kApiNoLoginData = 0x80000001;
inline constexpr ApiResult kApiSessionInvalid = 0x80FF0000;
inline constexpr ApiResult kApiCallLimit = 0x80FE0000;
inline constexpr ApiResult kApiIspError = 0x80FD0000;
inline constexpr ApiResult kApiTradeHold = 0x80FC0000;
inline constexpr ApiResult kApiConsignRefused = 0x80FB0000;
inline constexpr ApiResult kApiNotJson = 0x81010101;
/// A platform error whose code is at most 100.
inline constexpr ApiResult kApiError = 0x81010102;
/// A platform error whose code is above 100, or code 15 with an unknown sub-code.
inline constexpr ApiResult kApiErrorHigh = 0x81010103;
/// JSON whose first member is neither "error_response" nor a "...response".
inline constexpr ApiResult kApiBadAnswer = 0x81010104;

/// Error text of an answer that does not parse as JSON.
inline constexpr const wchar_t* kNotJsonText = L"解析json失败";
/// Error text of an item update answered without the item.
inline constexpr const wchar_t* kItemUpdateEmptyText = L"修改宝贝信息，淘宝服务器返回空";
/// Error text of a queued platform request whose parameter text was empty.
inline constexpr const wchar_t* kAsyncNoLoginDataText =
    L"发送TOP参数为空,是因为读取当前账号授权信息失败,请重新授权操作的账号";

/// Error text of a synchronous request refused for want of the account's login data.
std::wstring NoLoginDataText(const std::wstring& nick);

/// Codes the platform's senders repeat: call limit, platform-side error, consignment refused.
bool IsPlatformRetryCode(ApiResult code);
/// Codes the Doudian sender and the shared retrying completion repeat: call limit and
/// platform-side error.
bool IsSharedRetryCode(ApiResult code);
