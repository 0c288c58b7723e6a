#pragma once

// Measures and arranges a parsed markup tree. Measuring gives the size the
// content asks for against an available size; arranging places it in a
// rectangle and yields a scene: the fills, texts and images to draw, in
// order, and the rectangles of the hyperlinks for hit-testing. The scene is
// drawn by the window side (ui/MarkupRenderer.h).

#include "common/MarkupElement.h"
#include "common/MarkupMetrics.h"
#include "common/MarkupTextLines.h"

#include <string>
#include <unordered_map>
#include <vector>

/// The look of text that the markup does not set.
struct MarkupStyle {
    MarkupFont font;
    MarkupColor foreground{0, 0, 0, 255};
    MarkupColor hyperlink{0, 0, 255, 255};
};

struct MarkupDrawOp {
    enum class Kind { Fill, Text, Image };
    Kind kind = Kind::Fill;
    MarkupRect rect; ///< the fill, the text's box or the image's destination
    MarkupRect clip; ///< images: the visible part of the destination
    MarkupColor color;
    MarkupFont font;
    std::wstring text; ///< text, or an image's source
    const MarkupElement* hyperlink = nullptr;
};

struct MarkupLinkRegion {
    MarkupRect rect;
    const MarkupElement* hyperlink = nullptr;
};

struct MarkupScene {
    std::vector<MarkupDrawOp> ops;
    std::vector<MarkupLinkRegion> links;

    /// The hyperlink under the point, or null.
    const MarkupElement* HitTest(double x, double y) const;
};

class MarkupLayout {
public:
    MarkupLayout(MarkupMetricsCache& metrics, MarkupStyle style)
        : m_metrics(metrics), m_style(std::move(style))
    {
    }

    void SetStyle(MarkupStyle style) { m_style = std::move(style); }
    const MarkupStyle& Style() const { return m_style; }

    /// The desired size, margins included, against the available size.
    MarkupSize Measure(const MarkupDocument& document, MarkupSize available);
    /// Measures against the rectangle's width (height unbounded), then places
    /// the content in the rectangle.
    MarkupScene Arrange(const MarkupDocument& document, const MarkupRect& rect);

private:
    struct Inherited {
        MarkupFont font;
        MarkupColor foreground;
        MarkupTextAlign textAlignment = MarkupTextAlign::Left;
        const MarkupElement* hyperlink = nullptr;
    };
    struct GridTracks {
        std::vector<double> columns;
        std::vector<double> rows;
    };

    Inherited Apply(const Inherited& parent, const MarkupElement& element) const;
    MarkupSize MeasureElement(const MarkupElement& element, MarkupSize available,
                              const Inherited& parent);
    MarkupSize MeasureCore(const MarkupElement& element, MarkupSize available,
                           const Inherited& own);
    MarkupSize MeasureGrid(const MarkupElement& grid, MarkupSize available, const Inherited& own);
    MarkupSize MeasureImage(const MarkupElement& image, MarkupSize available);
    void ArrangeElement(const MarkupElement& element, const MarkupRect& slot,
                        const Inherited& parent);
    void ArrangeCore(const MarkupElement& element, const MarkupRect& rect, const Inherited& own);
    void ArrangeGrid(const MarkupElement& grid, const MarkupRect& rect, const Inherited& own);
    void ArrangeImage(const MarkupElement& image, const MarkupRect& rect);
    void ArrangeText(const MarkupElement& block, const MarkupRect& rect, const Inherited& own);
    void CollectPieces(const MarkupElement& element, const Inherited& style,
                       std::vector<MarkupTextPiece>& pieces);
    void AddFill(const MarkupRect& rect, const std::optional<MarkupColor>& color);
    Inherited Root() const;

    MarkupMetricsCache& m_metrics;
    MarkupStyle m_style;
    std::vector<MarkupSize> m_desired; // per element index, margins included
    std::unordered_map<std::size_t, GridTracks> m_grids;
    MarkupScene* m_scene = nullptr;
};
