#pragma once

// The logistics companies the consignment dialogs offer, compiled in (not
// the platform's list in the database). Their combo boxes show the names in
// this order, keep the row, and send its code as the company code.

#include <vector>

struct LogisticsCompanyRow {
    const wchar_t* name;
    const wchar_t* code;
    int index; ///< 1-based position in the list
};

/// The 30 rows in display order; two rows share the code "HTKY".
const std::vector<LogisticsCompanyRow>& LogisticsCompanyList();
