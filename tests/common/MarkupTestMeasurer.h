#pragma once

// A measurer with round numbers for layout tests: a narrow character is half
// the font size wide, a wide (CJK) one the full size, bold adds one pixel;
// a line is the size plus 4 high. Images have the sizes registered here.

#include "common/MarkupMetrics.h"

#include <map>
#include <string>

class FixedMarkupMeasurer : public IMarkupMeasurer {
public:
    double TextWidth(const MarkupFont& font, std::wstring_view text) override
    {
        ++calls;
        double width = 0;
        for (wchar_t c : text)
            width += (c >= 0x2E80 ? font.size : font.size / 2) + (font.bold ? 1 : 0);
        return width;
    }
    MarkupFontMetrics FontMetrics(const MarkupFont& font) override
    {
        return {font.size + 4, font.size};
    }
    MarkupSize ImageSize(const std::wstring& source) override
    {
        auto found = images.find(source);
        return found == images.end() ? MarkupSize{} : found->second;
    }

    std::map<std::wstring, MarkupSize> images;
    int calls = 0;
};
