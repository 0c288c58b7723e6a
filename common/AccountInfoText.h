#pragma once

// The text of the account information command: each trade shop's platform
// calls of this month, by kind.

#include "common/AppUserList.h"

#include <string>
#include <vector>

/// "当前服务期API使用统计(按月清零)" and, per account in order, its nick, six
/// kinds (reported plus pending calls) and their total; the sixth kind
/// ("getapicount") is neither shown nor counted. Lines end in "\r\n".
std::wstring BuildAccountInfoText(const std::vector<AppUserInfoPtr>& accounts);
