#include "common/ReportCellTexts.h"

#include "common/TextConversion.h"

#include <cstring>
#include <vector>

bool FitsUtf8Exactly(std::wstring_view text)
{
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
    }
    return true;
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
    // One block, one allocation: its size first, then the table and the bytes.
    const size_t count = texts.size();
    size_t bytes = 0;
    for (const std::wstring_view text : texts)
        bytes += FitsUtf8Exactly(text) ? WideToUtf8Length(text) : text.size() * sizeof(wchar_t);
    m_block = std::make_unique_for_overwrite<std::uint32_t[]>(1 + count + (bytes + 3) / 4);
    m_block[0] = std::uint32_t(count);
    char* const start = reinterpret_cast<char*>(m_block.get() + 1 + count);
    char* out = start;
    for (size_t i = 0; i < count; ++i) {
        const std::wstring_view text = texts[i];
        std::uint32_t wide = 0;
        if (FitsUtf8Exactly(text)) {
            out = WideToUtf8Into(text, out);
        } else {
            std::memcpy(out, text.data(), text.size() * sizeof(wchar_t));
            out += text.size() * sizeof(wchar_t);
            wide = kWide;
        }
        m_block[1 + i] = std::uint32_t(out - start) | wide;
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
