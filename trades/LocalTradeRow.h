#pragma once

// The stored trade row that a batch trade operation acts on, found by its
// tid, and the one-column writes that follow a platform change. The tid and
// every written value are bound, never spliced into the statement. Each
// statement runs under the database's statement lock; any thread.

#include "trades/TradeOperationRun.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CUserDB;

struct LocalTradeRow {
    int64_t id = 0; ///< the row key the writes use
    std::wstring sellerNick;
    std::wstring sellerMemo;
};

enum class LocalTradeLookup { Found, NotStored, Failed };

/// The first trade row with the tid (a failed select is logged: Failed).
LocalTradeLookup FindLocalTradeRow(CUserDB& db, const std::wstring& tid, LocalTradeRow& row);

/// "update trade set seller_memo=?1 where id=?2" (resp. seller_flag): true
/// when the statement ran and changed the row.
bool SetLocalSellerMemo(CUserDB& db, int64_t id, const std::wstring& memo);
bool SetLocalSellerFlag(CUserDB& db, int64_t id, int flag);

/// The loop of the operations on ticked trades: before each tid the stop
/// event is tested (set: the red cancelLine, result 0, no further tid); an
/// empty tid is skipped; a tid without a stored row gets the red line
/// "订单号：<tid>  本地数据不存在" and makes the result 0. Each found row goes to
/// oneTrade, whose 0 makes the result 0. The bar's range is the tid count,
/// stepped once per tid. Returns 1 when every trade succeeded, else 0.
int ForEachLocalTrade(const std::vector<std::wstring>& tids, const TradeOperationRun& run,
                      const wchar_t* cancelLine,
                      const std::function<int(const std::wstring& tid, const LocalTradeRow& row,
                                              CUserDB& db)>& oneTrade);
