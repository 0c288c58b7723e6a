/*
 * Writes the rows of the field grid as one XML text and reads such a text back into rows that
 * already exist. Building walks the rows in order; applying parses the bytes, checks the root's
 * name and only then changes rows, so a text refused as Unparsable or Foreign leaves them
 * untouched.
 */
#include "goods/ExportFieldTemplate.h"

#include "common/TextConversion.h"
#include "common/XmlTree.h"

#include <cwchar>

namespace {

// A missing child gives 0, as does text that does not start with a number.
unsigned long ChildNumber(const XmlNode* item, std::wstring_view name)
{
    const std::wstring* text = GetXmlChildText(item, name);
    return text ? std::wcstoul(text->c_str(), nullptr, 10) : 0;
}

} // namespace

std::string BuildExportFieldTemplate(const std::vector<ExportFieldRow>& rows)
{
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"utf-8\"?><exportcsvfields>";
    for (const ExportFieldRow& row : rows) {
        text += L"<item><ischeck>" + std::to_wstring(row.checked ? 1 : 0) + L"</ischeck><tradeid>" +
                std::to_wstring(row.fieldId) + L"</tradeid><name>";
        // The name is free text, so it goes through AppendXmlText, while the two numbers are
        // appended directly.
        AppendXmlText(text, row.name);
        text += L"</name></item>";
    }
    text += L"</exportcsvfields>";
    return WideToUtf8A(text);
}

TemplateLoad ApplyExportFieldTemplate(std::string_view bytes, std::vector<ExportFieldRow>& rows)
{
    XmlNodeRef root(ParseXml(bytes.data(), bytes.size()), true);
    if (!root.Get())
        return TemplateLoad::Unparsable;
    if (root.Get()->name != L"exportcsvfields")
        return TemplateLoad::Foreign;
    for (const XmlNode* item = root.Get()->firstChild; item; item = item->nextSibling) {
        if (item->name != L"item")
            continue;
        const unsigned long id = ChildNumber(item, L"tradeid");
        // The scan does not stop at the first match: rows sharing an id all take the item, and of
        // two items with one id the later wins.
        for (ExportFieldRow& row : rows) {
            if (row.fieldId >= 0 && static_cast<unsigned long>(row.fieldId) == id) {
                row.checked = ChildNumber(item, L"ischeck") != 0;
                const std::wstring* name = GetXmlChildText(item, L"name");
                row.name = name ? *name : std::wstring();
            }
        }
    }
    return TemplateLoad::Loaded;
}
