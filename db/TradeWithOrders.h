#pragma once

// A trade with its sub-orders in the order the database returned them.

#include "db/TBOrderItem.h"
#include "db/TradeRecord.h"

#include <memory>
#include <vector>

struct TradeWithOrders {
    TradeRecord trade;
    std::vector<std::unique_ptr<CTBOrderItem>> orders;
};

/// Frees a trade handed over as a raw pointer, with its sub-orders.
inline void DeleteTradeWithOrders(TradeWithOrders* record)
{
    delete record;
}
