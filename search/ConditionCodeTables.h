#pragma once

// The codes stored in trade and sub-order rows with the captions the
// condition editor's check lists show for them.

#include <optional>
#include <span>
#include <string_view>

struct ConditionCode {
    std::wstring_view code;
    std::wstring_view caption;
};

using ConditionCodeTable = std::span<const ConditionCode>;

struct ConditionCodeTables {
    static ConditionCodeTable TradeStatus();  ///< field 4
    static ConditionCodeTable RefundStatus(); ///< field 5
    static ConditionCodeTable SellerFlag();   ///< field 24
    /// The table of a coded check-list field (4, 5, 24); empty for others.
    static ConditionCodeTable OfField(int fieldid);
};

/// The code of the first entry whose caption equals the caption exactly.
std::optional<std::wstring_view> FindConditionCode(ConditionCodeTable table,
                                                   std::wstring_view caption);
