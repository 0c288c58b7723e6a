#pragma once

// The pages of the package detail view: "包裹信息" (notes, package and
// receiver, the "查看买家信息" form, the package's sub-orders grouped by trade)
// and "操作日志". Pure functions of the loaded records and the hosts the pages
// point at; every stored text goes through HtmlHexEscape. Any thread.

#include "db/PackageBatchRecord.h"
#include "db/TidOidMap.h"
#include "db/TradeWithOrders.h"
#include "trades/DetailPageSettings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CUserDB;

/// The block standing for a trade the database does not hold.
inline constexpr const wchar_t* kMissingTradeBlock = L"根据订单号查询订单，本地数据库不存在！";

/// Reads a trade with its sub-orders; null when it is not stored.
using TradeLoader = std::function<std::unique_ptr<TradeWithOrders>(const std::wstring& tid)>;

/// The trade's line and the rows of its sub-orders whose oid is one of
/// `oids` (in the trade's order); kMissingTradeBlock for a null trade.
std::wstring BuildPackageTradeBlock(const TradeWithOrders* trade,
                                    const std::vector<std::wstring>& oids,
                                    const DetailPageSettings& settings);

/// The "包裹信息" page: one trade block per trade of `trades`, in its order,
/// each trade read through `loadTrade`.
std::wstring BuildPackagePage(const PackageBatchRecord& package, const CTidOidMap& trades,
                              const TradeLoader& loadTrade, const DetailPageSettings& settings);

/// One oper_log row of a package.
struct PackageOperLogRow {
    std::wstring created;
    int opertype = 0;
    std::wstring desc;
};

/// The "操作日志" page: time, the operation's text and the remark per row.
std::wstring BuildPackageOperLogPage(const std::vector<PackageOperLogRow>& rows);

/// Reads the package's log in the order it was written. False when the query
/// cannot run (logged); `rows` then holds what was read before.
bool LoadPackageOperLogRows(CUserDB& db, const std::wstring& packageId,
                            std::vector<PackageOperLogRow>& rows);
