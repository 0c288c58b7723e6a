#pragma once

// The field tables of the template designer: one row per data field a
// template can print, row 0 a heading that is not offered. The exchange-sheet
// designer uses the 22-row table, the delivery-note designer the 44-row one.
// The delivery-note table holds two rows of field id 28 (当前日 and
// 当前时间), as element files store them, so a row is found by its field id
// together with its field name. Static data; any thread.

#include "printing/PrintElement.h"

#include <span>
#include <string>

struct PrintTemplateField {
    int fieldId;
    const wchar_t* label;
    const wchar_t* description; ///< may be empty
    const wchar_t* fieldName;   ///< the element's fieldname
    int fontSize;               ///< default, points
    int kind;                   ///< PrintElementKind
};

using PrintTemplateFieldTable = std::span<const PrintTemplateField>;

PrintTemplateFieldTable ExchangePrintTemplateFields();
PrintTemplateFieldTable InvoicePrintTemplateFields();

/// The row of the element's field: the first row (heading excluded) with its
/// field id and field name, else the first with its field id; null when none.
const PrintTemplateField* FindTemplateField(PrintTemplateFieldTable table,
                                            const _tag_PrintElement& element);

/// The label of the element's row, or "未知标签" when there is none.
std::wstring TemplateFieldLabel(PrintTemplateFieldTable table, const _tag_PrintElement& element);

/// The field list's text of a row: the label, then "：" and the description
/// when there is one.
std::wstring TemplateFieldListText(const PrintTemplateField& field);
