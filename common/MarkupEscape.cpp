/*
 * Replaces the five special characters one by one, and builds inline markup by escaping a text
 * line by line with break elements between.
 */
#include "common/MarkupEscape.h"

std::wstring EscapeMarkupText(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'\'':
            out += L"&apos;";
            break;
        case L'"':
            out += L"&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::wstring MarkupInlinesFromPlainText(std::wstring_view text)
{
    std::wstring out;
    std::size_t start = 0;
    // start may equal the size: after a final line feed, an empty last line follows the break.
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        std::wstring_view line = text.substr(start, end == text.npos ? text.npos : end - start);
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);
        out += EscapeMarkupText(line);
        if (end == text.npos)
            break;
        // Added after the escaping, so its own angle brackets stay markup.
        out += L"<LineBreak/>";
        start = end + 1;
    }
    return out;
}
