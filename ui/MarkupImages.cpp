/*
 * Turns an image source string into a natural size or a scaled bitmap. GetSize and GetScaled both
 * go through Load, which chooses between the registered images and a picture file, and GetScaled
 * keeps a second cache keyed by source and pixel size. A picture that cannot be loaded travels as
 * an invalid wxImage, which becomes a zero size or an invalid bitmap.
 */
#include "ui/MarkupImages.h"

#include "ui/PictureFile.h"

#include <cwctype>
#include <wx/log.h>

namespace {

// Enough for every picture of a screenful of preview rows; the caches are
// simply emptied when full.
constexpr std::size_t kMaxCached = 256;

// The limit of six digits keeps std::stoi within int: "999999" is an index, "1000000" is taken as
// a file path.
bool IsIndex(const std::wstring& source)
{
    if (source.empty() || source.size() > 6)
        return false;
    for (wchar_t c : source)
        if (!std::iswdigit(c))
            return false;
    return true;
}

} // namespace

void CMarkupImages::SetImage(int index, const wxBitmap& bitmap)
{
    m_indexed[index] = bitmap.ConvertToImage();
    // Scaled copies are keyed by source text, so a replaced index would keep showing its old
    // picture.
    m_scaled.clear();
}

// The reference points into a cache and may dangle once a later Load empties m_files.
const wxImage& CMarkupImages::Load(const std::wstring& source)
{
    static const wxImage kNone;
    if (IsIndex(source)) {
        auto found = m_indexed.find(std::stoi(source));
        return found == m_indexed.end() ? kNone : found->second;
    }
    auto cached = m_files.find(source);
    if (cached != m_files.end())
        return cached->second;
    if (m_files.size() >= kMaxCached)
        m_files.clear();
    std::wstring path = source;
    if (path.rfind(L"file://", 0) == 0)
        path.erase(0, 7);
    wxImage image;
    if (!path.empty()) {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxInitAllImageHandlers(); // adds only the handlers not yet there
        wxLogNull quiet;              // a broken picture is not worth a message box
        image = LoadPictureFile(path);
    }
    // The key is the source as given, prefix included, and a failed load is stored too, so it is
    // not read again while cached.
    return m_files.emplace(source, image).first->second;
}

wxSize CMarkupImages::GetSize(const std::wstring& source)
{
    const wxImage& image = Load(source);
    return image.IsOk() ? image.GetSize() : wxSize(0, 0);
}

wxBitmap CMarkupImages::GetScaled(const std::wstring& source, const wxSize& size)
{
    if (size.x <= 0 || size.y <= 0)
        return wxBitmap();
    auto key = std::make_pair(source, std::make_pair(size.x, size.y));
    auto cached = m_scaled.find(key);
    if (cached != m_scaled.end())
        return cached->second;
    const wxImage& image = Load(source);
    if (!image.IsOk())
        return wxBitmap();
    if (m_scaled.size() >= kMaxCached)
        m_scaled.clear();
    wxBitmap bitmap(image.GetSize() == size ? image
                                            : image.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
    m_scaled.emplace(key, bitmap);
    return bitmap;
}
