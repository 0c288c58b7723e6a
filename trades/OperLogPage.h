#pragma once

// The operation-log page of the detail views. Pure; any thread.

#include <string>
#include <vector>

/// One oper_log row as the page shows it.
struct OperLogRow {
    std::wstring created;
    std::wstring tid;
    std::wstring oid;
    int opertype = 0;
    std::wstring desc;
};

/// The head table, then one row per entry: time, trade, sub-order, the
/// operation's text and the remark ("面单号：" before the waybill number of
/// the waybill operations).
std::wstring BuildOperLogPage(const std::vector<OperLogRow>& rows);
