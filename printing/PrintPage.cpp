/*
 * Collects drawing calls in the order they are made, so later calls paint over earlier ones on
 * replay. Members a kind doesn't use get fixed values, because the defaulted comparison of calls
 * looks at every member.
 */
#include "printing/PrintPage.h"

#include <utility>

namespace {

bool IsEmpty(const PixelRect& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

} // namespace

void CPrintPage::FillRect(const PixelRect& rect, bool black)
{
    if (!IsEmpty(rect))
        m_calls.push_back({PrintCallKind::Fill, rect, black, false, 0, {}});
}

void CPrintPage::FrameRect(const PixelRect& rect)
{
    if (!IsEmpty(rect))
        m_calls.push_back({PrintCallKind::Frame, rect, true, false, 0, {}});
}

void CPrintPage::TextLine(const PixelRect& rect, int font, std::wstring text, bool clipped)
{
    if (!IsEmpty(rect) && !text.empty())
        m_calls.push_back({PrintCallKind::Text, rect, false, clipped, font, std::move(text)});
}

// Unlike an empty text line, an empty path is still recorded.
void CPrintPage::Picture(const PixelRect& rect, std::wstring path)
{
    if (!IsEmpty(rect))
        m_calls.push_back({PrintCallKind::Picture, rect, false, false, 0, std::move(path)});
}
