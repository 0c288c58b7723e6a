#include "printing/PrintElementList.h"

#include "printing/TemplateElementFile.h"

#include <algorithm>

int CPrintElementList::AddElement(int fieldId, const std::wstring& name,
                                  const std::wstring& fieldName, int fontSize, int type)
{
    int left = 100;
    int top = 20;
    // A place is taken by any element whose box shares area with the new
    // one's, not only by one on the very same corner: a box moved a few
    // pixels off the start would otherwise hide the next one.
    const auto taken = [&] {
        return std::any_of(m_elements.begin(), m_elements.end(), [&](const auto& element) {
            const int elementLeft = std::min(element->left, element->right);
            const int elementRight = std::max(element->left, element->right);
            const int elementTop = std::min(element->top, element->bottom);
            const int elementBottom = std::max(element->top, element->bottom);
            return elementLeft < left + kNewElementWidth && left < elementRight &&
                   elementTop < top + kNewElementHeight && top < elementBottom;
        });
    };
    while (taken()) {
        left += 10;
        top += 20;
    }
    auto element = std::make_unique<_tag_PrintElement>();
    element->id = ++m_lastId;
    element->name = name;
    element->text = name;
    element->fieldid = fieldId;
    element->fieldname = fieldName;
    element->fontsize = fontSize;
    element->type = type;
    element->left = left;
    element->top = top;
    element->right = left + kNewElementWidth;
    element->bottom = top + kNewElementHeight;
    // The designer shows a goods list's columns from its content: the file
    // keeps the same columns, so a print takes what the designer showed.
    if (type == kPrintElementGoodsList)
        element->content = std::to_wstring(kNewGoodsListColumns);
    m_elements.push_back(std::move(element));
    m_modified = 1;
    return m_lastId;
}

void CPrintElementList::RemoveElement(int fieldId)
{
    if (m_elements.empty())
        return;
    m_current = nullptr;
    const auto found = std::find_if(m_elements.begin(), m_elements.end(), [&](const auto& element) {
        return element->fieldid == fieldId;
    });
    if (found != m_elements.end())
        m_elements.erase(found);
    m_modified = 1;
}

bool CPrintElementList::RemoveThisElement(const _tag_PrintElement* element)
{
    const auto found = std::find_if(m_elements.begin(), m_elements.end(),
                                    [&](const auto& owned) { return owned.get() == element; });
    if (found == m_elements.end())
        return false;
    m_current = nullptr;
    m_elements.erase(found);
    m_modified = 1;
    return true;
}

void CPrintElementList::Clear()
{
    m_current = nullptr;
    m_elements.clear();
}

void CPrintElementList::AppendElement(std::unique_ptr<_tag_PrintElement> element)
{
    m_lastId = std::max(m_lastId, element->id);
    m_elements.push_back(std::move(element));
}

namespace {

// The hit code of (x, y) on one rectangle, 0 when it misses. The edges are two
// pixels wide, inwards; the corners are the rectangle's own corner pixels.
int HitCode(const _tag_PrintElement& e, int x, int y)
{
    const int l = e.left, t = e.top, r = e.right, b = e.bottom;
    if (x == l || x == l + 1) {
        if (y < t || y > b)
            return 0;
        return y == t ? kHitTopLeft : y == b ? kHitBottomLeft : kHitLeftEdge;
    }
    if (y == t || y == t + 1) {
        if (x < l || x > r)
            return 0;
        return x == r ? kHitTopRight : kHitTopEdge;
    }
    if (x == r || x == r - 1) {
        if (y < t || y > b)
            return 0;
        return y == b ? kHitBottomRight : kHitRightEdge;
    }
    if ((y == b || y == b - 1) && x >= l && x < r)
        return kHitBottomEdge;
    if (l < x && x < r && t < y && y < b)
        return (r - 12 < x && x < r - 3 && t + 2 < y && y < t + 11) ? kHitDeleteBox : kHitBody;
    return 0;
}

} // namespace

_tag_PrintElement* CPrintElementList::HitTest(int x, int y, int& code) const
{
    for (const auto& element : m_elements) {
        if (const int hit = HitCode(*element, x, y)) {
            code = hit;
            return element.get();
        }
    }
    return nullptr;
}

std::wstring CPrintElementList::ToXml(int ppiX, int ppiY) const
{
    std::wstring xml;
    for (const auto& element : m_elements)
        AppendTemplateElementItem(xml, *element, ppiX, ppiY);
    return xml;
}

void CPrintElementList::OffsetElements(int dx, int dy)
{
    for (const auto& element : m_elements) {
        element->left += dx;
        element->right += dx;
        element->top += dy;
        element->bottom += dy;
    }
}
