#pragma once

// The fields a custom condition row can test, in the order the editor
// offers them, with the SQL column each reads (alias a: tradeorder, b: trade).

#include "search/ConditionRelationLists.h"

#include <span>
#include <string_view>

/// How a field's row turns into SQL.
enum class ConditionSqlForm {
    None,      ///< brackets, and the reserved field 16
    CodedList, ///< checked captions looked up as codes: in (...)
    ValueList, ///< the values themselves: in (...)
    TextMatch, ///< like '%value%' per value
    Number,    ///< column, relation word, number
    Days,      ///< column, relation word, the moment N days ago
    YesNo,     ///< column = 1 or 0
};

struct ConditionField {
    int fieldid;
    std::wstring_view caption;
    std::wstring_view column; ///< empty when the field has none
    int type;                 ///< ConditionRowKind of a new row
    ConditionRelationKind relations;
    ConditionSqlForm sqlForm;
};

/// The kind and relation list a stored item of a field id is shown with
/// when a condition is reopened: unlike a new row, the reserved field 16
/// reads as a digits-only comparison and unknown ids as edit lists.
struct ConditionRowShape {
    int type;
    ConditionRelationKind relations;
};

struct ConditionFieldCatalogue {
    /// Every offered field, the two bracket rows last; field 16 is not among them.
    static std::span<const ConditionField> Fields();
    /// The field of that id, or null (16 and ids outside the catalogue).
    static const ConditionField* Find(int fieldid);
    static ConditionRowShape ShapeOfStoredField(int fieldid);
};
