#pragma once

// What the detail views read from the trade database besides the trade and
// its packages: the stored virtual number of a trade's receiver and the
// operation log of a trade or sub-order. Any thread (the database serialises
// its statements).

#include "db/UserDB.h"
#include "trades/OperLogPage.h"
#include "trades/TradePages.h"

#include <optional>
#include <string>
#include <vector>

/// The stored virtual number of (tid, oaid); nullopt when none is stored or
/// the lookup failed.
std::optional<StoredVirtualNumber> FindStoredVirtualNumber(CUserDB& db, const std::wstring& tid,
                                                           const std::wstring& oaid);

/// Which log entries a view shows.
enum class OperLogKey { Tid, Oid };

/// Reads the entries of the trade (resp. sub-order) in the order they were
/// written. False when the query cannot run or its rows cannot be read: the
/// error is logged and `rows` holds what was read before it.
bool LoadOperLogRows(CUserDB& db, OperLogKey key, const std::wstring& value,
                     std::vector<OperLogRow>& rows);
