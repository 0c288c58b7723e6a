#pragma once

// One row of a custom search condition as the condition editor collects it
// and as it is stored: condition rows and bracket pairs in row order, each
// joined to the row before it at the same level.

#include <string>
#include <vector>

/// Row kinds (`type`).
enum ConditionRowKind : int {
    kConditionDigits = 1,    ///< one typed value, digits only
    kConditionText = 2,      ///< one typed value, any text
    kConditionChoice = 3,    ///< one value chosen from a fixed list
    kConditionCheckList = 4, ///< the checked entries of a fixed list
    kConditionEditList = 5,  ///< any number of typed values
    kConditionBracketStart = 6,
    kConditionBracketEnd = 7,
};

/// Joiners (`relation`) to the previous row of the same level.
constexpr int kJoinerOr = 0;
constexpr int kJoinerAnd = 1;
constexpr int kJoinerNone = -1;

/// Field ids of the two bracket rows.
constexpr int kFieldBracketStart = 1;
constexpr int kFieldBracketEnd = 2;

struct CustomConditionItem {
    int id = 0;                       ///< numbered on saving; nothing reads it back
    int depth = 0;                    ///< 0 at the top, one more inside each bracket
    int type = 0;                     ///< ConditionRowKind
    int fieldid = 0;                  ///< ConditionFieldCatalogue id
    int relation = kJoinerNone;       ///< joiner to the previous row of the level
    std::wstring condition;           ///< the relation word ("包含", ">=", "等于", ...)
    std::vector<std::wstring> params; ///< typed, chosen or checked values

    bool operator==(const CustomConditionItem&) const = default;
};

using CustomConditionItems = std::vector<CustomConditionItem>;
