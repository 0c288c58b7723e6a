#include "common/ReportCellTexts.h"

#include "common/TextConversion.h"

#include <cstring>
#include <vector>

namespace {

// Whether UTF-8 carries the text unchanged: only whole code points do.
bool FitsUtf8(std::wstring_view text)
{
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
    }
    return true;
}

} // namespace

CReportCellTexts::CReportCellTexts(std::span<const std::wstring_view> texts)
{
    std::string bytes;
    std::vector<std::uint32_t> ends(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::wstring_view text = texts[i];
        std::uint32_t wide = 0;
        if (FitsUtf8(text)) {
            bytes += WideToUtf8A(text);
        } else {
            bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
            wide = kWide;
        }
        ends[i] = std::uint32_t(bytes.size()) | wide;
    }
    const size_t words = 1 + texts.size() + (bytes.size() + 3) / 4;
    m_block = std::make_unique_for_overwrite<std::uint32_t[]>(words);
    m_block[0] = std::uint32_t(texts.size());
    std::memcpy(m_block.get() + 1, ends.data(), ends.size() * sizeof(std::uint32_t));
    std::memcpy(m_block.get() + 1 + texts.size(), bytes.data(), bytes.size());
}

std::wstring CReportCellTexts::Text(int cell) const
{
    if (cell < 0 || cell >= Count())
        return {};
    const char* begin = Bytes() + Begin(cell);
    const size_t length = End(cell) - Begin(cell);
    if (m_block[1 + cell] & kWide) {
        std::wstring text(length / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), begin, length);
        return text;
    }
    return Utf8ToWide(std::string_view(begin, length));
}

void CReportCellTexts::SetText(int cell, std::wstring_view text)
{
    if (cell < 0 || cell >= Count())
        return;
    std::vector<std::wstring> texts(static_cast<size_t>(Count()));
    std::vector<std::wstring_view> views(texts.size());
    for (int i = 0; i < Count(); ++i) {
        texts[size_t(i)] = i == cell ? std::wstring(text) : Text(i);
        views[size_t(i)] = texts[size_t(i)];
    }
    *this = CReportCellTexts(views);
}

size_t CReportCellTexts::BlockBytes() const
{
    if (!m_block)
        return 0;
    return (1 + size_t(Count())) * sizeof(std::uint32_t) + (Count() > 0 ? End(Count() - 1) : 0);
}
