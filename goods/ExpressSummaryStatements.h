#pragma once

// The statements of the package list's express summary: per express company
// the waybills of the ticked packages, and their total. No state; any thread.

#include <string>
#include <vector>

struct ExpressSummaryStatements {
    std::wstring detail;
    std::wstring totals;
};

/// Over the packages of the ids (packageinfo.id). Ids are numbers and go in
/// unquoted, so a key that is not all digits is left out; empty statements
/// when no id is left.
ExpressSummaryStatements BuildExpressSummaryStatements(const std::vector<std::wstring>& packageIds);
