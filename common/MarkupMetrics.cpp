/*
 * Answers width questions from per-font tables, asking the measurer only for characters not yet
 * seen. FontId has to come first: the id it returns is an index into m_fonts for the other calls,
 * and Clear makes ids handed out earlier invalid.
 */
#include "common/MarkupMetrics.h"

namespace {
constexpr std::size_t kBasicPlane = 0x10000;
} // namespace

int MarkupMetricsCache::FontId(const MarkupFont& font)
{
    // Underlining does not change widths, but the id also names the font to
    // draw with, so it stays part of the key.
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i]->font == font)
            return static_cast<int>(i);
    auto entry = std::make_unique<FontEntry>();
    entry->font = font;
    entry->metrics = m_measurer.FontMetrics(font);
    m_fonts.push_back(std::move(entry));
    return static_cast<int>(m_fonts.size() - 1);
}

double MarkupMetricsCache::CharWidth(int fontId, wchar_t c)
{
    FontEntry& entry = *m_fonts[fontId];
    auto code = static_cast<std::size_t>(c);
    if (code < kBasicPlane) {
        // The table takes 65536 floats, 256 KB, so it is filled on the font's first character and
        // not in FontId.
        if (entry.basic.empty())
            entry.basic.assign(kBasicPlane, -1.0f);
        float& width = entry.basic[code];
        if (width < 0)
            width = static_cast<float>(m_measurer.TextWidth(entry.font, std::wstring_view(&c, 1)));
        return width;
    }
    auto found = entry.other.find(c);
    if (found != entry.other.end())
        return found->second;
    float width = static_cast<float>(m_measurer.TextWidth(entry.font, std::wstring_view(&c, 1)));
    entry.other.emplace(c, width);
    return width;
}

double MarkupMetricsCache::TextWidth(int fontId, std::wstring_view text)
{
    double width = 0;
    // Adding single characters leaves kerning out, but needs no measurer call once the characters
    // are known.
    for (wchar_t c : text)
        width += CharWidth(fontId, c);
    return width;
}
