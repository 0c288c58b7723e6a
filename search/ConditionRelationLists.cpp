/*
 * Holds the relation words for each kind of field and answers what a given word means. Of returns
 * references to constants of this file, whose spans look into static arrays, so callers may keep
 * them.
 */
#include "search/ConditionRelationLists.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::wstring_view, 2> kListWords{L"包含", L"不包含"};
constexpr std::array<std::wstring_view, 6> kComparisonWords{L">", L"==", L"<", L">=", L"<=", L"!="};
constexpr std::array<std::wstring_view, 1> kEqualityWords{L"等于"};

// Each default is one of the words of its list, not always the first: comparisons start at ">=".
// Brackets have neither words nor default.
const ConditionRelationList kNone{{}, L""};
const ConditionRelationList kList{kListWords, L"包含"};
const ConditionRelationList kComparison{kComparisonWords, L">="};
const ConditionRelationList kEquality{kEqualityWords, L"等于"};

} // namespace

const ConditionRelationList& ConditionRelationLists::Of(ConditionRelationKind kind)
{
    switch (kind) {
    case ConditionRelationKind::List:
        return kList;
    case ConditionRelationKind::Comparison:
        return kComparison;
    case ConditionRelationKind::Equality:
        return kEquality;
    case ConditionRelationKind::None:
        break;
    }
    return kNone;
}

bool ConditionRelationLists::IsComparisonWord(std::wstring_view word)
{
    return std::find(kComparisonWords.begin(), kComparisonWords.end(), word) !=
           kComparisonWords.end();
}

bool ConditionRelationLists::IsNegating(std::wstring_view word)
{
    // The position of the character does not matter. "!=" is not reported as negating, since it
    // does not hold it.
    return word.find(L'不') != std::wstring_view::npos;
}
