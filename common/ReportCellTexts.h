#pragma once

// The texts of a listed row's cells, kept once in one block: UTF-8, so a
// row costs about what its texts are long, not four bytes a character plus
// a string object a cell. A text UTF-8 cannot carry unchanged (a lone
// surrogate, a value past U+10FFFF) is kept as wide characters, so every
// text reads back exactly as it was given.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

/// Whether UTF-8 carries the text unchanged: only whole code points do.
bool FitsUtf8Exactly(std::wstring_view text);

class CReportCellTexts {
public:
    CReportCellTexts() = default;
    explicit CReportCellTexts(std::span<const std::wstring_view> texts);
    explicit CReportCellTexts(std::span<const std::wstring> texts);
    CReportCellTexts(CReportCellTexts&&) noexcept = default;
    CReportCellTexts& operator=(CReportCellTexts&&) noexcept = default;

    int Count() const { return m_block ? int(m_block[0]) : 0; }
    /// The text of a cell; empty outside the cells.
    std::wstring Text(int cell) const;
    /// Appends the text of a cell (nothing outside the cells).
    void AppendText(int cell, std::wstring& out) const;
    /// Whether the cell's text holds the keyword, given also as UTF-8 (when
    /// utf8Exact): searched in the kept bytes, no text made.
    bool Contains(int cell, std::wstring_view keyword, std::string_view utf8Keyword,
                  bool utf8Exact) const;
    /// Replaces one cell's text (the block is written again).
    void SetText(int cell, std::wstring_view text);
    /// The bytes the block takes.
    size_t BlockBytes() const;

private:
    template <class Value> void Assign(std::span<const Value> texts);

    // m_block[0]: the count; m_block[1 + i]: where cell i's bytes end, its
    // top bit set for a text kept wide; the bytes follow the table.
    static constexpr std::uint32_t kWide = 0x80000000u;
    std::uint32_t End(int cell) const { return m_block[1 + cell] & ~kWide; }
    std::uint32_t Begin(int cell) const { return cell == 0 ? 0 : End(cell - 1); }
    const char* Bytes() const { return reinterpret_cast<const char*>(m_block.get() + 1 + Count()); }

    std::unique_ptr<std::uint32_t[]> m_block;
};
