#include "common/ReportCellTexts.h"

#include "common/TextConversion.h"

#include <cstring>
#include <vector>

namespace {

constexpr size_t kNotExact = size_t(-1);

// The bytes UTF-8 takes for the text, or kNotExact when it cannot carry the
// text unchanged: only whole code points go through it.
size_t ExactUtf8Length(std::wstring_view text)
{
    size_t length = 0;
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code < 0x80)
            length += 1;
        else if (code < 0x800)
            length += 2;
        else if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return kNotExact;
        else
            length += code < 0x10000 ? 3 : 4;
    }
    return length;
}

} // namespace

bool FitsUtf8Exactly(std::wstring_view text)
{
    return ExactUtf8Length(text) != kNotExact;
}

CReportCellTexts::CReportCellTexts(std::span<const std::wstring_view> texts)
{
    Assign(texts);
}

CReportCellTexts::CReportCellTexts(std::span<const std::wstring> texts)
{
    Assign(texts);
}

template <class Value> void CReportCellTexts::Assign(std::span<const Value> texts)
{
    // One pass measures each cell into the table, one writes the bytes
    // after it, in a block allocated once.
    const size_t count = texts.size();
    std::uint32_t local[64];
    std::vector<std::uint32_t> large(count > std::size(local) ? count : 0);
    std::uint32_t* ends = large.empty() ? local : large.data();
    size_t end = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::wstring_view text = texts[i];
        const size_t length = ExactUtf8Length(text);
        end += length != kNotExact ? length : text.size() * sizeof(wchar_t);
        ends[i] = std::uint32_t(end) | (length != kNotExact ? 0 : kWide);
    }
    m_block = std::make_unique_for_overwrite<std::uint32_t[]>(1 + count + (end + 3) / 4);
    m_block[0] = std::uint32_t(count);
    std::memcpy(m_block.get() + 1, ends, count * sizeof(std::uint32_t));
    char* out = reinterpret_cast<char*>(m_block.get() + 1 + count);
    for (size_t i = 0; i < count; ++i) {
        const std::wstring_view text = texts[i];
        if (ends[i] & kWide) {
            std::memcpy(out, text.data(), text.size() * sizeof(wchar_t));
            out += text.size() * sizeof(wchar_t);
        } else {
            out = WideToUtf8Into(text, out);
        }
    }
}

std::wstring CReportCellTexts::Text(int cell) const
{
    std::wstring text;
    AppendText(cell, text);
    return text;
}

void CReportCellTexts::AppendText(int cell, std::wstring& out) const
{
    if (cell < 0 || cell >= Count())
        return;
    const char* begin = Bytes() + Begin(cell);
    const size_t length = End(cell) - Begin(cell);
    const size_t start = out.size();
    if (m_block[1 + cell] & kWide) {
        out.resize(start + length / sizeof(wchar_t));
        std::memcpy(out.data() + start, begin, length);
        return;
    }
    out.resize(start + length); // never more characters than bytes
    out.resize(start + Utf8ToWideInto(std::string_view(begin, length), out.data() + start));
}

bool CReportCellTexts::Contains(int cell, std::wstring_view keyword, std::string_view utf8Keyword,
                                bool utf8Exact) const
{
    if (cell < 0 || cell >= Count())
        return false;
    if (m_block[1 + cell] & kWide)
        return Text(cell).find(keyword) != std::wstring::npos;
    // A text kept as UTF-8 holds only whole code points: no lone surrogate
    // of a keyword UTF-8 cannot carry. Valid UTF-8 matches a byte sequence
    // only where the characters match.
    return utf8Exact &&
           std::string_view(Bytes() + Begin(cell), End(cell) - Begin(cell)).find(utf8Keyword) !=
               std::string_view::npos;
}

void CReportCellTexts::SetText(int cell, std::wstring_view text)
{
    if (cell < 0 || cell >= Count())
        return;
    std::vector<std::wstring> texts(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        texts[size_t(i)] = i == cell ? std::wstring(text) : Text(i);
    *this = CReportCellTexts(texts);
}

size_t CReportCellTexts::BlockBytes() const
{
    if (!m_block)
        return 0;
    return (1 + size_t(Count())) * sizeof(std::uint32_t) + (Count() > 0 ? End(Count() - 1) : 0);
}
