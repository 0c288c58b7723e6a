/*
 * Turns a parsed markup document into pixels: Measure and Arrange ask the layout, which works from
 * cached font metrics, and Render paints the scene that Arrange returned. These results depend on
 * the font last given to SetFont, so a scene arranged before a font change has to be arranged
 * again.
 */
#include "ui/MarkupContext.h"

#include <cmath>
#include <wx/dcclient.h>

namespace {
const wxColour kHoverColour(255, 0, 0);
}

wxRect ToWxRect(const MarkupRect& rect)
{
    auto round = [](double v) { return static_cast<int>(std::lround(v)); };
    int left = round(rect.x), top = round(rect.y);
    // With x 0.4 and width 10.2 the edges become 0 and 11, so a neighbour starting at 10.6 begins
    // at 11; rounding the width itself would give 10 and leave a gap.
    return {left, top, round(rect.Right()) - left, round(rect.Bottom()) - top};
}

wxColour ToWxColour(const MarkupColor& color)
{
    return {color.r, color.g, color.b, color.a};
}

CMarkupContext::CMarkupContext(const wxFont& font)
    : m_measurer(font, m_images), m_metrics(m_measurer), m_layout(m_metrics, MarkupStyle{})
{
    SetFont(font);
}

void CMarkupContext::SetFont(const wxFont& font)
{
    m_measurer.SetBaseFont(font);
    // The base font's family is left empty in its key, so two faces of one size look alike;
    // without this, old widths would be served for the new face.
    m_metrics.Clear();
    MarkupStyle style = m_layout.Style();
    style.font = m_measurer.BaseMarkupFont();
    m_layout.SetStyle(style);
}

MarkupSize CMarkupContext::Measure(const MarkupDocument& document, MarkupSize available)
{
    return m_layout.Measure(document, available);
}

MarkupScene CMarkupContext::Arrange(const MarkupDocument& document, const wxRect& rect)
{
    return m_layout.Arrange(document,
                            {static_cast<double>(rect.x), static_cast<double>(rect.y),
                             static_cast<double>(rect.width), static_cast<double>(rect.height)});
}

void CMarkupContext::Render(wxDC& dc, const MarkupScene& scene, const MarkupElement* hovered)
{
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // A long text has thousands of lines; only those in the clipped area are
    // worth handing to the DC.
    wxRect visible;
    bool clipped = dc.GetClippingBox(visible);
    for (const MarkupDrawOp& op : scene.ops) {
        if (clipped && !visible.Intersects(ToWxRect(op.rect)))
            continue;
        switch (op.kind) {
        case MarkupDrawOp::Kind::Fill:
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(ToWxColour(op.color)));
            dc.DrawRectangle(ToWxRect(op.rect));
            break;
        case MarkupDrawOp::Kind::Text: {
            dc.SetFont(m_measurer.WxFont(op.font));
            // Compares addresses, so hovered must come from the scene's own document; the null
            // test keeps text without a link from matching when nothing is hovered.
            bool hot = hovered && op.hyperlink == hovered;
            dc.SetTextForeground(hot ? kHoverColour : ToWxColour(op.color));
            dc.DrawText(wxString(op.text), static_cast<int>(std::lround(op.rect.x)),
                        static_cast<int>(std::lround(op.rect.y)));
            break;
        }
        case MarkupDrawOp::Kind::Image: {
            wxRect dest = ToWxRect(op.rect);
            wxBitmap bitmap = m_images.GetScaled(op.text, dest.GetSize());
            if (!bitmap.IsOk())
                break;
            // Lives until the end of this case, so the clip does not reach the ops that follow.
            wxDCClipper clip(dc, ToWxRect(op.clip));
            dc.DrawBitmap(bitmap, dest.GetPosition(), true);
            break;
        }
        }
    }
}
