#pragma once

// Measures markup text with a device context: the window's font is the
// default, markup font sizes (pixels at 96 per inch) become point sizes.
// Also turns markup fonts into wx fonts for drawing.

#include "common/MarkupMetrics.h"
#include "ui/MarkupImages.h"

#include <vector>
#include <wx/dcmemory.h>
#include <wx/font.h>

class CMarkupDCMeasurer : public IMarkupMeasurer {
public:
    CMarkupDCMeasurer(const wxFont& baseFont, CMarkupImages& images);

    void SetBaseFont(const wxFont& font);
    /// The markup font of the base font (size in pixels).
    MarkupFont BaseMarkupFont() const;
    const wxFont& WxFont(const MarkupFont& font);

    double TextWidth(const MarkupFont& font, std::wstring_view text) override;
    MarkupFontMetrics FontMetrics(const MarkupFont& font) override;
    MarkupSize ImageSize(const std::wstring& source) override;

private:
    wxFont m_base;
    CMarkupImages& m_images;
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    std::vector<std::pair<MarkupFont, wxFont>> m_fonts;
};
