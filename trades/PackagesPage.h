#pragma once

// The packages pages of the detail views: one row per package with its
// batch, waybill and print times. Pure; any thread.

#include "db/UserDB.h"

#include <string>

/// The trade view's page: nine columns, the sub-orders column included.
std::wstring BuildTradePackagesPage(const PackageBatchRecords& packages);
/// The sub-order view's page: eight columns, without the sub-orders.
std::wstring BuildOrderPackagesPage(const PackageBatchRecords& packages);
