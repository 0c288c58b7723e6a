#pragma once

// What a window needs to show markup: parsing, measuring with the window's
// font, arranging and drawing on a wxDC, with the pictures the markup refers
// to. Each markup window owns one; UI thread only.

#include "common/MarkupLayout.h"
#include "common/MarkupParser.h"
#include "ui/MarkupDCMeasurer.h"
#include "ui/MarkupImages.h"

#include <string_view>
#include <wx/dc.h>
#include <wx/gdicmn.h>

class CMarkupContext {
public:
    explicit CMarkupContext(const wxFont& font);
    CMarkupContext(const CMarkupContext&) = delete;
    CMarkupContext& operator=(const CMarkupContext&) = delete;

    /// The default font of text the markup does not size (the window's font).
    void SetFont(const wxFont& font);
    CMarkupImages& Images() { return m_images; }

    MarkupDocumentPtr Parse(std::wstring_view markup) const { return ParseMarkup(markup); }
    MarkupSize Measure(const MarkupDocument& document, MarkupSize available);
    MarkupScene Arrange(const MarkupDocument& document, const wxRect& rect);
    /// Draws a scene; the text of the hovered hyperlink in the hover colour.
    void Render(wxDC& dc, const MarkupScene& scene, const MarkupElement* hovered = nullptr);

private:
    CMarkupImages m_images;
    CMarkupDCMeasurer m_measurer;
    MarkupMetricsCache m_metrics;
    MarkupLayout m_layout;
};

/// Whole pixels of a layout rectangle: edges rounded, so neighbours meet.
wxRect ToWxRect(const MarkupRect& rect);
wxColour ToWxColour(const MarkupColor& color);
