#pragma once

// Refund amounts move money, so the platform's yuan text is read exactly as
// decimal text, never through a binary float (which sends about one amount
// in seventeen a fen short).

#include <cstdint>
#include <optional>
#include <string_view>

/// The amount in fen of a yuan text such as "12.50": digits, optionally a
/// point and decimals, blanks around it allowed; decimals past the second are
/// dropped (truncated, as the platform's fen are). None for anything else
/// (empty, a sign, letters, more than 15 digits of yuan).
std::optional<int64_t> RefundFeeInFen(std::wstring_view yuanText);
