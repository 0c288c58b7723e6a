#pragma once

// The logistics companies of the platform's "alibaba.ascp.logistics.cp.get"
// answer as rows of the trade database's logistics_companies table. Pure
// functions; any thread.

#include "common/JsonItemRef.h"

#include <optional>
#include <string>
#include <vector>

struct LogisticsCompanyRow {
    std::wstring code;        ///< "resource_code"
    std::wstring name;        ///< "resource_name"
    std::wstring reg_mail_no; ///< "reg_mail_no"
};

/// One row per element of the first "logistics_resource_d_t_o" array, in
/// the answer's order; nothing when the array is missing or empty (the
/// stored companies must stay).
std::optional<std::vector<LogisticsCompanyRow>> ReadLogisticsCompanyRows(const JsonItemRef& answer);

/// One transaction that empties the table and inserts the rows with the ids
/// 1, 2, 3 ... in list order.
std::wstring BuildReplaceLogisticsCompaniesSql(const std::vector<LogisticsCompanyRow>& rows);
