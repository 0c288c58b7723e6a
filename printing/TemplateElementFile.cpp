/*
 * Converts print elements to and from XML text and keeps that text in template files. Saving turns
 * pixels into hundredths of a millimetre at the given resolution, and loading turns them back at
 * the resolution then asked for, so a layout keeps its physical size across devices.
 * AppendTemplateElementItem and ReadItem are the two halves of the format: a value added to one
 * needs its counterpart in the other.
 */
#include "printing/TemplateElementFile.h"

#include "common/FilePath.h"
#include "common/Folders.h"
#include "common/TextConversion.h"
#include "common/XmlTree.h"
#include "printing/MulDiv.h"
#include "printing/PrintElementList.h"

#include <climits>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <system_error>

namespace {

void AppendValue(std::wstring& xml, const wchar_t* tag, const std::wstring& text)
{
    AppendXmlElement(xml, tag, text);
}

void AppendValue(std::wstring& xml, const wchar_t* tag, int value)
{
    AppendXmlElement(xml, tag, std::to_wstring(value));
}

bool EqualsNoCase(const std::wstring& a, const wchar_t* b)
{
    return wcscasecmp(a.c_str(), b) == 0;
}

// The decimal number at the start of the text, as the C library's atoi
// reads it (leading blanks, a sign, digits; anything else ends it), kept
// within the 32-bit range.
int ReadNumber(const std::wstring& text)
{
    // Reading into 64 bits leaves room to notice the overflow: "3000000000" becomes 2147483647
    // instead of wrapping, and "12mm" reads as 12.
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
}

std::unique_ptr<_tag_PrintElement> ReadItem(XmlNode* item, int ppiX, int ppiY)
{
    const XmlNodeRef holder(item, false);
    const auto text = [&](const wchar_t* name) { return GetXmlElementText(holder, name); };
    auto element = std::make_unique<_tag_PrintElement>();
    element->name = text(L"name");
    // The file has no value of its own for the text, so it starts as a copy of the name.
    element->text = element->name;
    element->fieldname = text(L"fieldname");
    element->fieldid = ReadNumber(text(L"fieldid"));
    // An inch is 2540 hundredths of a millimetre, so 1270 at 300 pixels per inch gives 1270 * 300
    // / 2540 = 150 pixels. Left and right use the horizontal resolution, top and bottom the
    // vertical one.
    element->left = MulDiv(ReadNumber(text(L"left")), ppiX, 2540);
    element->right = MulDiv(ReadNumber(text(L"right")), ppiX, 2540);
    element->top = MulDiv(ReadNumber(text(L"top")), ppiY, 2540);
    element->bottom = MulDiv(ReadNumber(text(L"bottom")), ppiY, 2540);
    element->id = ReadNumber(text(L"id"));
    element->fontsize = ReadNumber(text(L"fontsize"));
    if (element->fontsize < 1)
        element->fontsize = 10;
    element->type = ReadNumber(text(L"type"));
    element->content = text(L"content");
    return element;
}

} // namespace

void AppendTemplateElementItem(std::wstring& xml, const _tag_PrintElement& element, int ppiX,
                               int ppiY)
{
    xml += L"<item>";
    AppendValue(xml, L"name", element.name);
    AppendValue(xml, L"fieldname", element.fieldname);
    AppendValue(xml, L"fieldid", element.fieldid);
    // The reverse of ReadItem: 150 pixels at 300 per inch are written as 150 * 2540 / 300 = 1270.
    // The resolutions are divisors here and must not be 0. Only whole numbers are stored, so a
    // position that does not divide evenly loses its fraction.
    AppendValue(xml, L"left", MulDiv(element.left, 2540, ppiX));
    AppendValue(xml, L"right", MulDiv(element.right, 2540, ppiX));
    AppendValue(xml, L"top", MulDiv(element.top, 2540, ppiY));
    AppendValue(xml, L"bottom", MulDiv(element.bottom, 2540, ppiY));
    AppendValue(xml, L"id", element.id);
    AppendValue(xml, L"fontsize", element.fontsize);
    AppendValue(xml, L"type", element.type);
    AppendValue(xml, L"content", element.content);
    xml += L"</item>";
}

std::string TemplateElementsDocument(const CPrintElementList& list, int ppiX, int ppiY)
{
    return WideToUtf8A(L"<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>" +
                       list.ToXml(ppiX, ppiY) + L"</elements>");
}

bool SaveTemplateElements(const std::wstring& path, const CPrintElementList& list, int ppiX,
                          int ppiY)
{
    const std::string document = TemplateElementsDocument(list, ppiX, ppiY);
    return WriteBufferToFile(path, document.data(), document.size()) == 1;
}

int LoadTemplateElements(const std::wstring& path, int ppiX, int ppiY, CPrintElementList& list,
                         PrintResolution screen)
{
    // One missing value replaces both, so that the two axes belong to the same device: 300 by 0
    // with a 96 by 96 screen loads at 96 by 96.
    if (ppiX == 0 || ppiY == 0) {
        ppiX = screen.x;
        ppiY = screen.y;
    }
    const std::string bytes = ReadFileBytes(path);
    const XmlNodeRef root(ParseXml(bytes.data(), bytes.size()), true);
    if (root.Get() == nullptr || !EqualsNoCase(root.Get()->name, L"elements"))
        return 0;
    // Starting at 0 keeps negative ids out of the result; items with the ids 3, 7 and 5 return 7.
    int highestId = 0;
    for (XmlNode* item = root.Get()->firstChild; item != nullptr; item = item->nextSibling) {
        // Other children of the root are passed over and do not fail the load.
        if (!EqualsNoCase(item->name, L"item"))
            continue;
        auto element = ReadItem(item, ppiX, ppiY);
        // The id must be read before the next line, since the move leaves element null.
        highestId = std::max(highestId, element->id);
        list.AppendElement(std::move(element));
    }
    return highestId;
}

std::wstring TemplateElementsPath(const std::wstring& programFolder, const std::wstring& name)
{
    return programFolder + L"SystemTemplates/" + name + L".xml";
}

int LoadTemplateElementsByName(const std::wstring& name, int ppiX, int ppiY,
                               CPrintElementList& list, PrintResolution screen,
                               const std::wstring& programFolder)
{
    // TemplateElementsPath puts no separator after the folder, so whichever one is chosen here has
    // to end with "/".
    const std::wstring folder = programFolder.empty() ? GetModuleDirectory() : programFolder;
    return LoadTemplateElements(TemplateElementsPath(folder, name), ppiX, ppiY, list, screen);
}

bool SetAsideTemplateElements(const std::wstring& programFolder, const std::wstring& name)
{
    return SetFileAside(TemplateElementsPath(programFolder, name), L"deleted");
}
