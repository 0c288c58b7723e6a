#pragma once

// The packages pages of the detail views: one row per package with its
// batch, waybill and print times. Pure; any thread.
//
// A trade shipped from a file or a waybill list has no package: its
// sub-orders hold the waybill themselves, and the page shows each such
// waybill as a row without batch, package or print times, so the seller sees
// what was sent however it was sent.

#include "db/UserDB.h"

#include <string>

/// The trade view's page: nine columns, the sub-orders column included;
/// then one row per waybill that sent sub-orders of the trade hold and no
/// package does (its sub-orders, company and consignment time).
std::wstring BuildTradePackagesPage(const PackageBatchRecords& packages,
                                    const TradeWithOrders& trade);
/// The sub-order view's page: eight columns, without the sub-orders; the
/// sub-order `oid` of the trade adds its waybill when no package holds it.
std::wstring BuildOrderPackagesPage(const PackageBatchRecords& packages,
                                    const TradeWithOrders& trade, const std::wstring& oid);
