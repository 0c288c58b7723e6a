/*
 * Measures text and pictures for the layout on a memory DC, so no window is needed. Markup sizes
 * are pixels at 96 per inch while wxFont takes points: 9 points become 12 pixels, and 12 pixels
 * become 9 points again. Each font asked for is derived once from the base font and kept until the
 * base changes.
 */
#include "ui/MarkupDCMeasurer.h"

#include <wx/settings.h>

namespace {
constexpr double kPixelsPerPoint = 96.0 / 72.0;
}

CMarkupDCMeasurer::CMarkupDCMeasurer(const wxFont& baseFont, CMarkupImages& images)
    : m_images(images), m_bitmap(1, 1)
{
    // A memory DC needs a selected bitmap before it can measure; one pixel is enough, as nothing
    // is drawn.
    m_dc.SelectObject(m_bitmap);
    SetBaseFont(baseFont);
}

void CMarkupDCMeasurer::SetBaseFont(const wxFont& font)
{
    m_base = font.IsOk() ? font : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    m_fonts.clear();
}

MarkupFont CMarkupDCMeasurer::BaseMarkupFont() const
{
    MarkupFont font;
    font.size = m_base.GetFractionalPointSize() * kPixelsPerPoint;
    font.bold = m_base.GetWeight() >= wxFONTWEIGHT_SEMIBOLD;
    font.italic = m_base.GetStyle() != wxFONTSTYLE_NORMAL;
    return font;
}

// The returned reference must not be kept across SetBaseFont, which empties the cache.
const wxFont& CMarkupDCMeasurer::WxFont(const MarkupFont& font)
{
    for (const auto& [key, wx] : m_fonts)
        if (key == font)
            return wx;
    wxFont wx = m_base;
    if (!font.family.empty())
        wx.SetFaceName(font.family); // an absent face keeps the base face
    wx.SetFractionalPointSize(font.size / kPixelsPerPoint);
    // Only two weights survive: a semibold base counts as bold and comes back as full bold.
    wx.SetWeight(font.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    wx.SetStyle(font.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    wx.SetUnderlined(font.underline);
    m_fonts.emplace_back(font, wx);
    return m_fonts.back().second;
}

double CMarkupDCMeasurer::TextWidth(const MarkupFont& font, std::wstring_view text)
{
    m_dc.SetFont(WxFont(font));
    wxCoord width = 0, height = 0;
    // The length is passed because a view need not end in a null character.
    m_dc.GetTextExtent(wxString(text.data(), text.size()), &width, &height);
    return width;
}

MarkupFontMetrics CMarkupDCMeasurer::FontMetrics(const MarkupFont& font)
{
    m_dc.SetFont(WxFont(font));
    wxFontMetrics metrics = m_dc.GetFontMetrics();
    return {static_cast<double>(metrics.height), static_cast<double>(metrics.ascent)};
}

MarkupSize CMarkupDCMeasurer::ImageSize(const std::wstring& source)
{
    wxSize size = m_images.GetSize(source);
    return {static_cast<double>(size.x), static_cast<double>(size.y)};
}
