#pragma once

// Whether a full-details answer may replace the stored copy of the trade that
// was asked for. A peer that answers another trade, an empty or non-object
// "trade", or values the trade table cannot hold would otherwise overwrite a
// good stored row with nothing or with someone else's trade.

#include <cjson/cJSON.h>
#include <string>

/// Empty when the trade object is the trade `tid` and its numbers and times
/// read; else the reason, fit for the trade's error line.
std::wstring FullTradeRefusal(const cJSON* trade, const std::wstring& tid);

/// The reason given when the trade's sub-order quantities do not add up
/// within the trade table's count.
inline constexpr const wchar_t* kOrderCountOutOfRange = L"返回的订单商品数量超出范围";
