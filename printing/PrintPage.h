#pragma once

// One printed page as a list of drawing calls in device pixels, built by the
// print engine and replayed by a back-end (a printer, a bitmap, a recorder).

#include "common/PixelRect.h"

#include <string>
#include <vector>

enum class PrintCallKind {
    Fill,    ///< a filled rectangle, black or white, no outline
    Frame,   ///< a one-pixel black frame on the rectangle
    Text,    ///< one line of text at the rectangle's top left on opaque white
    Picture, ///< the picture file (text) stretched to the rectangle
};

struct PrintDrawCall {
    PrintCallKind kind = PrintCallKind::Fill;
    PixelRect rect;
    /// Fill: black when set, white otherwise.
    bool black = false;
    /// Text: the line reaches beyond rect and must be clipped to it.
    bool clipped = false;
    /// Text: index into the fifteen print fonts.
    int font = 0;
    /// Text: the line; Picture: the file path.
    std::wstring text;

    friend bool operator==(const PrintDrawCall&, const PrintDrawCall&) = default;
};

class CPrintPage {
public:
    /// Empty and inverted rectangles draw nothing and are left out.
    void FillRect(const PixelRect& rect, bool black);
    void FrameRect(const PixelRect& rect);
    void TextLine(const PixelRect& rect, int font, std::wstring text, bool clipped);
    void Picture(const PixelRect& rect, std::wstring path);

    void Clear() { m_calls.clear(); }
    const std::vector<PrintDrawCall>& Calls() const { return m_calls; }

private:
    std::vector<PrintDrawCall> m_calls;
};
