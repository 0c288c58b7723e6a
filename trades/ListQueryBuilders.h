#pragma once

// The statements of the trade workspace's two lists and of the waybill-printing
// workspace's grouped sub-order list, built from a search
// record: the tail (conditions, ordering, paging) that follows each list's
// fixed FROM text, and the whole statement. Dates enter as SQL literals; the
// shop and province lists and the condition of a custom query arrive as
// ready SQL from the search panes and are inserted as given. No state; any
// thread.

#include "common/SearchParams.h"

#include <string>

/// The trade list's FROM text: trades `c` whose ids a sub-select over trade
/// `b` joined with its sub-orders `a` picks, so a trade is listed once
/// however many of its sub-orders match. The tail closes the sub-select.
extern const wchar_t* const kTradeListFrom;
/// The FROM texts of the sub-order list and of the grouped sub-order list:
/// sub-orders `a` of live trades `b`. Ordered, their tails pick the page's
/// keys first in a sub-select that the time column's index leads.
extern const wchar_t* const kOrderListFrom;
extern const wchar_t* const kGroupOrderListFrom;

/// The trade list's tail, from the first condition to the final ";".
std::wstring BuildTradeQueryCondition(const TradeSearchParam& search);
/// "select " + the trade list's columns + its FROM text + its tail.
std::wstring BuildTradeListStatement(const TradeSearchParam& search);

/// The sub-order list's tail. It reads neither show-hidden nor the condition:
/// a custom query runs here as a plain search.
std::wstring BuildOrderQueryCondition(const TradeSearchParam& search);
/// "select " + the sub-order list's columns + its FROM text + its tail.
std::wstring BuildOrderListStatement(const TradeSearchParam& search);

/// The grouped sub-order list's tail: conditions on the sub-order `a` (its
/// shop, status and print marks) and its trade `b` and the time column's
/// bounds (ordered, inside a sub-select of the page's keys), the ordering
/// (sub-orders of one time by id), the page and the final ";".
std::wstring BuildGroupOrderQueryCondition(const PrintExpressSearchParam& search);
/// "select " + the grouped list's 70 columns + the FROM text + its tail.
std::wstring BuildGroupOrderListStatement(const PrintExpressSearchParam& search);
