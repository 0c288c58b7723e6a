#pragma once

// Helpers of the markup window tests: pumping pending events, drawing into
// a bitmap and looking at its pixels.

#include <functional>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/utils.h>

namespace markup_ui_test {

inline void EnsureImageHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
}

inline void PumpEvents(int rounds = 10)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(2);
    }
}

/// Draws on a white bitmap of the size and returns its pixels.
inline wxImage DrawToImage(const wxSize& size, const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    draw(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

/// Counts the pixels of a rectangle that satisfy a test of their colour.
inline int CountPixels(const wxImage& image, const wxRect& rect,
                       const std::function<bool(unsigned char, unsigned char, unsigned char)>& test)
{
    int count = 0;
    wxRect area = rect.Intersect(wxRect(image.GetSize()));
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            count += test(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) ? 1 : 0;
    return count;
}

inline bool IsDark(unsigned char r, unsigned char g, unsigned char b)
{
    return r < 128 && g < 128 && b < 128;
}

} // namespace markup_ui_test
