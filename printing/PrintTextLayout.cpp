/*
 * Breaks a text into lines and places them on a page. AddText calls WrapLines, which sums
 * character widths from Width, and passes each line to the page with its rectangle and a clip
 * flag. Widths and line heights are measured on first use and kept without a lock, so one object
 * must not be used by two threads at once. The lines are views into the caller's text, which must
 * outlive them.
 */
#include "printing/PrintTextLayout.h"

#include "printing/PrintDevice.h"
#include "printing/PrintFonts.h"
#include "printing/PrintPage.h"

#include <algorithm>
#include <string>

namespace {

constexpr size_t kBmpSize = 0x10000;

// Full-width punctuation falls into these ranges too, so a line may also break before it.
// Characters above U+FFFF do not match and wrap like letters of a word.
bool IsCjk(wchar_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

} // namespace

// The font number indexes both vectors unchecked, so it must lie between 0 and kPrintFontCount -
// 1.
CPrintTextLayout::CPrintTextLayout(CPrintDevice& device)
    : m_device(device), m_widths(kPrintFontCount), m_lineHeights(kPrintFontCount, -1)
{
}

CPrintTextLayout::~CPrintTextLayout() = default;

int CPrintTextLayout::Width(int font, wchar_t c)
{
    // Characters outside the table are measured anew on each call.
    if (static_cast<size_t>(c) >= kBmpSize)
        return m_device.CharWidth(font, c);
    auto& widths = m_widths[font];
    if (!widths) {
        widths = std::make_unique<int[]>(kBmpSize);
        std::fill_n(widths.get(), kBmpSize, -1);
    }
    int& width = widths[static_cast<size_t>(c)];
    if (width < 0)
        width = m_device.CharWidth(font, c);
    return width;
}

std::vector<std::wstring_view> CPrintTextLayout::WrapLines(std::wstring_view text, int font,
                                                           int width, std::vector<int>* widths)
{
    std::vector<std::wstring_view> lines;
    // Trimming shortens the text only; the reported width stays as measured.
    const auto emit = [&](size_t from, size_t to, int lineWidth) {
        // Trailing spaces and carriage returns print nothing.
        while (to > from && (text[to - 1] == L'\r' || text[to - 1] == L' '))
            --to;
        lines.push_back(text.substr(from, to - from));
        if (widths != nullptr)
            widths->push_back(lineWidth);
    };
    size_t i = 0;
    const size_t n = text.size();
    // The test includes n, so an empty text yields one empty line and "a\n" yields "a" and an
    // empty line.
    while (i <= n) {
        const size_t start = i;
        int lineWidth = 0;
        // The last place the line may end: its end, its width there and where
        // the next line then starts.
        size_t breakEnd = std::wstring_view::npos, breakResume = 0;
        int breakWidth = 0;
        size_t j = start;
        bool broken = false;
        for (; j < n && text[j] != L'\n'; ++j) {
            const wchar_t c = text[j];
            if (c == L' ') {
                breakEnd = j;
                breakWidth = lineWidth;
                breakResume = j + 1;
            } else if (IsCjk(c) && j > start) {
                breakEnd = j;
                breakWidth = lineWidth;
                breakResume = j;
            }
            const int w = Width(font, c);
            // With width 50 and 10 per character, "abc defg" overflows at e (50 + 10) and goes
            // back to the space: "abc" with width 30, then "defg". A space never overflows, and j
            // > start puts at least one character on a line, so the loop advances even when a
            // single character is too wide.
            if (lineWidth + w > width && j > start && c != L' ') {
                if (breakEnd != std::wstring_view::npos && breakEnd > start) {
                    emit(start, breakEnd, breakWidth);
                    i = breakResume;
                } else {
                    emit(start, j, lineWidth);
                    i = j;
                }
                while (i < n && text[i] == L' ')
                    ++i;
                broken = true;
                break;
            }
            lineWidth += w;
        }
        if (broken)
            continue;
        emit(start, j, lineWidth);
        i = j + 1;
    }
    return lines;
}

void CPrintTextLayout::AddText(CPrintPage& page, const PixelRect& rect, int font,
                               std::wstring_view text)
{
    if (text.empty() || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    int& lineHeight = m_lineHeights[font];
    if (lineHeight < 0)
        lineHeight = m_device.LineHeight(font);
    std::vector<int> widths;
    const auto lines = WrapLines(text, font, rect.Width(), &widths);
    int top = rect.top;
    // A line that starts inside the rectangle is still added. With height 50 and line height 20,
    // lines start at 0, 20 and 40; the third is cut at 50 and marked as clipped.
    for (size_t k = 0; k < lines.size() && top < rect.bottom; ++k, top += lineHeight) {
        const bool clipped = top + lineHeight > rect.bottom || widths[k] > rect.Width();
        page.TextLine({rect.left, top, rect.right, std::min(top + lineHeight, rect.bottom)}, font,
                      std::wstring(lines[k]), clipped);
    }
}
