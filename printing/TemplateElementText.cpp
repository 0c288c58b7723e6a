/*
 * Picks the text one template element prints: its own name, the record's value or both joined,
 * depending on the element's kind and on whether the value pointer is null.
 */
#include "printing/TemplateElementText.h"

#include "printing/PrintElement.h"

void SetTemplateElementText(_tag_PrintElement& element, const std::wstring* value)
{
    switch (element.type) {
    case kPrintElementField:
        // Worked out afresh for every record, so a title never repeats.
        if (!value)
            element.text = element.name;
        else if (element.name.empty())
            element.text = *value;
        else
            element.text = element.name + L"：" + *value;
        break;
    case kPrintElementConstString:
    case kPrintElementRectangle:
        element.text = element.name;
        break;
    default:
        // A field that exists but is empty prints as empty text; only a null pointer falls back to
        // the name.
        element.text = value ? *value : element.name;
        break;
    }
}
