#pragma once

// Draws print pages on a wxDC: the fifteen print fonts, text measurement at
// the job's resolution, pictures decoded once per job and scaled once per
// size, and the replay of a page's calls. UI thread only (wx GDI objects).

#include "printing/PrintPage.h"
#include "printing/PrintResolution.h"

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

/// Registers the picture formats the engine prints (JPEG, PNG, GIF; BMP is
/// built in) once. UI thread.
void EnsurePictureHandlers();

class CPrintDcPainter {
public:
    explicit CPrintDcPainter(PrintResolution ppi);

    int CharWidth(int font, wchar_t c);
    int LineHeight(int font);
    /// Decodes the picture file on the first call for the path; false when it
    /// is missing, empty, a folder or not a picture.
    bool LoadPicture(const std::wstring& path);

    /// Draws the page's calls. pointFonts: the DC turns points into its own
    /// resolution (printer DCs); otherwise one device unit is one pixel at
    /// the job's resolution (bitmaps).
    void Replay(wxDC& dc, const CPrintPage& page, bool pointFonts);

private:
    const wxFont& Font(int index, bool pointFonts);
    const wxBitmap* ScaledPicture(const std::wstring& path, int width, int height);

    PrintResolution m_ppi;
    wxBitmap m_measureBitmap;
    wxMemoryDC m_measureDc;
    std::array<wxFont, 15> m_pixelFonts;
    std::array<wxFont, 15> m_pointFonts;
    /// Decoded pictures by path; an invalid image for one that failed.
    std::map<std::wstring, wxImage> m_pictures;
    std::map<std::tuple<std::wstring, int, int>, wxBitmap> m_scaled;
};
