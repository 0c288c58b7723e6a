#pragma once

// Text and image measurement for the markup layout. The window side injects
// a measurer (a device context in the program, a fixed-width fake in tests);
// the cache keeps each character's width per font so that measuring a list
// of many items again after a resize is arithmetic only.

#include "common/MarkupTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct MarkupFontMetrics {
    double height = 0; ///< line height: ascent plus descent
    double ascent = 0;
};

class IMarkupMeasurer {
public:
    virtual ~IMarkupMeasurer() = default;
    virtual double TextWidth(const MarkupFont& font, std::wstring_view text) = 0;
    virtual MarkupFontMetrics FontMetrics(const MarkupFont& font) = 0;
    /// The natural size of an image source; zero when it cannot be loaded.
    virtual MarkupSize ImageSize(const std::wstring& source) = 0;
};

/// Caches the measurer's answers per font. Not thread-safe: one per window.
class MarkupMetricsCache {
public:
    explicit MarkupMetricsCache(IMarkupMeasurer& measurer) : m_measurer(measurer) {}

    /// A small number naming the font within this cache.
    int FontId(const MarkupFont& font);
    const MarkupFont& Font(int fontId) const { return m_fonts[fontId]->font; }
    const MarkupFontMetrics& Metrics(int fontId) const { return m_fonts[fontId]->metrics; }
    double CharWidth(int fontId, wchar_t c);
    double TextWidth(int fontId, std::wstring_view text);
    MarkupSize ImageSize(const std::wstring& source) { return m_measurer.ImageSize(source); }
    /// Forget every width (the measurer's fonts changed).
    void Clear() { m_fonts.clear(); }

private:
    struct FontEntry {
        MarkupFont font;
        MarkupFontMetrics metrics;
        std::vector<float> basic; // characters below 0x10000; negative = not yet measured
        std::unordered_map<wchar_t, float> other;
    };

    IMarkupMeasurer& m_measurer;
    std::vector<std::unique_ptr<FontEntry>> m_fonts;
};
