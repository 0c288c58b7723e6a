#pragma once

// The grid cell of a trade's sub-orders in the markup of the report grids:
// picture, goods, amounts and state of each sub-order in a four-column grid.
// Field values are escaped, so the markup parses whatever they hold. The
// hyperlink tags "item_detail" and "trade_item_detail" are what the views
// react to. No state; any thread.

#include "db/TBOrderItem.h"
#include "db/TradeWithOrders.h"

#include <span>
#include <string>

/// One sub-order.
std::wstring BuildOrderItemMarkup(const CTBOrderItem& order);

/// All sub-orders of the trade, one grid row each.
std::wstring BuildTradeOrdersMarkup(const TradeWithOrders& trade);

/// One grid row per entry; a null entry (a sub-order no longer stored) keeps
/// its row but fills no cell.
std::wstring BuildOrderRowsMarkup(std::span<const CTBOrderItem* const> orders);
