#pragma once

// The text of the account information command: each trade shop's platform
// calls of this month, by kind.

#include "common/AppUserList.h"

#include <optional>
#include <string>
#include <vector>

/// The account information's window title, and its message without accounts.
inline constexpr const wchar_t* kAccountInfoTitle = L"账号信息";
inline constexpr const wchar_t* kAccountInfoNoAccount = L"请登录账号";

/// "当前服务期API使用统计(按月清零)" and, per account in order, its nick, six
/// kinds (reported plus pending calls) and their total; the sixth kind
/// ("getapicount") is neither shown nor counted. Lines end in "\r\n".
std::wstring BuildAccountInfoText(const std::vector<AppUserInfoPtr>& accounts);

/// The account information of the list's trade shops; none when there is no
/// trade shop (the command then asks the user to log in).
std::optional<std::wstring> AccountInformationText(const CAppUserList& users);
