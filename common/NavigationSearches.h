#pragma once

// The searches behind the navigation links of the trade workspace (command
// types 300 and 500) and of the waybill-printing workspace (100): the record
// each link's cmdid sends. No windows here; any thread.

#include "common/SearchParams.h"

#include <optional>
#include <string>

/// What every navigation search takes from the program: the shops to search
/// (quoted nicks, empty for all) and the settings shortcutsearchpagesize and
/// shortcutviewrecordofhide. Dates are those of the clock at the call.
struct NavigationContext {
    std::wstring shops;
    int pageSize = 50000;
    int showHidden = 0;
};

/// Links 1-22 of "已卖出的宝贝" (type 300); none for any other cmdid.
std::optional<TradeSearchParam> TradeNavigationSearch(unsigned cmdid,
                                                      const NavigationContext& context);
/// Links 23-28 of "退款管理" (type 500); none for any other cmdid.
std::optional<TradeSearchParam> RefundNavigationSearch(unsigned cmdid,
                                                       const NavigationContext& context);
/// Links 1-15 of "等待打单的宝贝" (type 100); none for any other cmdid.
std::optional<PrintExpressSearchParam>
PrintExpressNavigationSearch(unsigned cmdid, const NavigationContext& context);
