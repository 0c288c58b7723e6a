#pragma once

// The relation words a condition row offers, by the kind of its field.

#include <span>
#include <string_view>

enum class ConditionRelationKind {
    None,       ///< brackets
    List,       ///< "包含", "不包含"
    Comparison, ///< ">", "==", "<", ">=", "<=", "!="
    Equality,   ///< "等于"
};

struct ConditionRelationList {
    std::span<const std::wstring_view> words; ///< in the order offered
    std::wstring_view defaultWord;
};

struct ConditionRelationLists {
    static const ConditionRelationList& Of(ConditionRelationKind kind);
    /// True when the word is one of the six comparison words exactly; only
    /// those may enter a statement as they are.
    static bool IsComparisonWord(std::wstring_view word);
    /// A list relation word that negates ("不包含"): it holds "不".
    static bool IsNegating(std::wstring_view word);
};
