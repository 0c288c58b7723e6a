#pragma once

// The statement with which the condition editor tries a condition: the
// first 20 sub-orders (context 1, waybill printing) or trades (context 3)
// it selects. Context 2 has no test.

#include <string>

/// Empty for a context without a test.
std::wstring BuildConditionTestStatement(int context, const std::wstring& expression);
