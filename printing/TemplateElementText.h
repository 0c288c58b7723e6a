#pragma once

// What one template element prints for one record, shared by the prints on
// the template engine (exchange sheets, delivery notes).

#include <string>

struct _tag_PrintElement;

/// value is the record's text of the element's field, null when the field
/// is not one of the record's. A field element (kind 0) prints its title,
/// "：" and the value (the value alone without a title); fixed texts and
/// frames (kinds 3, 4) their name; the other kinds the value. An element
/// without a value prints its name.
void SetTemplateElementText(_tag_PrintElement& element, const std::wstring* value);
