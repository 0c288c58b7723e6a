/*
 * Builds the missing-login text and decides which result codes are repeated; the platform's set is
 * the shared set plus kApiConsignRefused.
 */
#include "net/ApiResult.h"

std::wstring NoLoginDataText(const std::wstring& nick)
{
    return L"读取" + nick + L"登录信息失败,请重新登录该账号";
}

bool IsPlatformRetryCode(ApiResult code)
{
    return IsSharedRetryCode(code) || code == kApiConsignRefused;
}

bool IsSharedRetryCode(ApiResult code)
{
    return code == kApiCallLimit || code == kApiIspError;
}
