#pragma once

// Breaking element texts into lines inside their rectangles: at spaces,
// between CJK characters and at line feeds; a word wider than the whole
// rectangle is broken between characters. Character widths are measured once
// per font and job.

#include "common/PixelRect.h"

#include <memory>
#include <string_view>
#include <vector>

class CPrintDevice;
class CPrintPage;

class CPrintTextLayout {
public:
    explicit CPrintTextLayout(CPrintDevice& device);
    ~CPrintTextLayout();

    /// Adds the text's lines to the page, top-aligned from the rectangle's
    /// top left; lines below the rectangle are left out, a line reaching
    /// beyond it is marked for clipping.
    void AddText(CPrintPage& page, const PixelRect& rect, int font, std::wstring_view text);

    /// The lines of the text for a width; each line's pixel width goes to
    /// widths when given.
    std::vector<std::wstring_view> WrapLines(std::wstring_view text, int font, int width,
                                             std::vector<int>* widths = nullptr);

private:
    int Width(int font, wchar_t c);

    CPrintDevice& m_device;
    /// Per font, the advance of each BMP character, -1 until measured.
    std::vector<std::unique_ptr<int[]>> m_widths;
    std::vector<int> m_lineHeights;
};
