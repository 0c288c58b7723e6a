#pragma once

// The pictures markup images refer to: "file://" followed by a path (or a
// bare path) is read from disk, a number is an index into the images the
// owner registered. Pictures and their scaled copies are cached; a missing
// or unreadable file is remembered as missing and shows nothing.

#include <map>
#include <string>
#include <unordered_map>
#include <wx/bitmap.h>
#include <wx/image.h>

class CMarkupImages {
public:
    /// Registers the picture of an index ("Source='12'").
    void SetImage(int index, const wxBitmap& bitmap);
    /// The natural size of a source; 0 x 0 when it cannot be shown.
    wxSize GetSize(const std::wstring& source);
    /// The source scaled to the size; invalid when it cannot be shown.
    wxBitmap GetScaled(const std::wstring& source, const wxSize& size);

private:
    const wxImage& Load(const std::wstring& source);

    std::map<int, wxImage> m_indexed;
    std::unordered_map<std::wstring, wxImage> m_files;
    std::map<std::pair<std::wstring, std::pair<int, int>>, wxBitmap> m_scaled;
};
