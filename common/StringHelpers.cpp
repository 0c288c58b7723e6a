/*
 * Splits and joins lists, escapes and unescapes text, and compares it, with nothing kept between
 * calls. Trimming returns a view into the caller's characters, and both splitting and the
 * increment of codes build on it. Encoding for URLs works on the bytes it is given, whereas
 * UrlDecode passes through the ANSI code page on the way in and out. The prefix and suffix tests
 * cut out a piece of the right size and leave the comparison to EqualsNoCase.
 */
#include "common/StringHelpers.h"

#include "common/TextConversion.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <limits>

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

// The range from tab to CR also covers LF, VT and FF. Wider blanks such as U+00A0 or U+3000 do not
// count and survive trimming.
bool IsWhiteSpace(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// Gives -1 for a character that is no hex digit, so callers must test for a negative value before
// computing with it.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsUrlSafe(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '\'' || c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_';
}

// Builds a new text rather than replacing in place: one pass, however many hits.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    // The search text must not be empty, or start would never move on. Hits are looked for in the
    // input alone, so inserted text is not scanned again within a call.
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    size_t pos;
    while ((pos = text.find(from, start)) != std::string_view::npos) {
        out.append(text.substr(start, pos - start));
        out.append(to);
        start = pos + from.size();
    }
    out.append(text.substr(start));
    return out;
}

void AppendHexReference(std::wstring& out, uint32_t codePoint)
{
    // At least four digits, more only where the value needs them: U+20AC becomes &#x20AC; and
    // U+1F600 takes five digits, with the shift starting at 16.
    int digits = codePoint > 0xFFFF ? (codePoint > 0xFFFFF ? 6 : 5) : 4;
    out += L"&#x";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += static_cast<wchar_t>(kUpperHex[(codePoint >> shift) & 0xF]);
    out += L';';
}

} // namespace

// The result points into the caller's text and must not outlive it. For a text of blanks alone
// begin meets end in the first loop, and the view is empty.
std::wstring_view TrimWhiteSpace(std::wstring_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

void SplitString(std::wstring_view text, std::wstring_view separator,
                 std::vector<std::wstring>& pieces)
{
    // The text must not be a view into one of these pieces, since they are destroyed before it is
    // read.
    pieces.clear();
    if (separator.empty()) {
        pieces.emplace_back(TrimWhiteSpace(text));
        return;
    }
    // An empty text still gives one empty piece, and "a,,b," split at "," gives a, an empty piece,
    // b and another empty piece.
    size_t start = 0;
    for (;;) {
        size_t found = text.find(separator, start);
        if (found == std::wstring_view::npos) {
            pieces.emplace_back(TrimWhiteSpace(text.substr(start)));
            return;
        }
        pieces.emplace_back(TrimWhiteSpace(text.substr(start, found - start)));
        start = found + separator.size();
    }
}

std::wstring JoinWithQuotes(const std::vector<std::wstring>& items, int quote)
{
    std::wstring out;
    for (const auto& item : items) {
        if (item.empty())
            continue;
        // Testing the output instead of an index works because empty items are skipped: whatever
        // has been added so far left the output non-empty.
        if (!out.empty())
            out += L',';
        if (!quote) {
            out += item;
            continue;
        }
        out += L'\'';
        for (wchar_t c : item) {
            out += c;
            if (c == L'\'')
                out += L'\'';
        }
        out += L'\'';
    }
    return out;
}

std::wstring JoinWithComma(const std::vector<std::wstring>& items)
{
    std::wstring out;
    for (size_t i = 0; i < items.size(); ++i) {
        // Empty items count here, so the index decides about the comma: an empty item followed by
        // a gives ",a".
        if (i > 0)
            out += L',';
        out += items[i];
    }
    return out;
}

std::wstring CsvDoubleQuotes(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        out += c;
        if (c == L'"')
            out += L'"';
    }
    return out;
}

std::wstring UrlEncode(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        // A plain char may be negative from 0x80 up; as unsigned char both halves give an index
        // from 0 to 15. Byte 0xE4 becomes %E4.
        auto c = static_cast<unsigned char>(ch);
        if (IsUrlSafe(c)) {
            out += static_cast<wchar_t>(c);
        } else {
            out += L'%';
            out += static_cast<wchar_t>(kUpperHex[c >> 4]);
            out += static_cast<wchar_t>(kUpperHex[c & 0xF]);
        }
    }
    return out;
}

std::wstring UrlEncode(const char* bytes)
{
    return bytes ? UrlEncode(std::string_view(bytes)) : std::wstring();
}

std::string PercentDecodeBytes(std::string_view in)
{
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // Both digits must lie inside the text before they are read, so "%41%4" decodes to "A%4".
        if (in[i] == '%' && i + 2 < in.size() && HexValue(in[i + 1]) >= 0 &&
            HexValue(in[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2]));
            i += 2;
        } else {
            // A "%" without two hex digits stays; scanning resumes right after it.
            out += in[i];
        }
    }
    return out;
}

std::wstring UrlDecode(std::wstring_view text)
{
    // A multi-byte character may be spread over several percent codes, so the bytes are collected
    // first and converted to wide text together. Characters the ANSI code page lacks do not
    // survive the way through it.
    return AnsiToWide(PercentDecodeBytes(WideToAnsi(text)));
}

std::wstring HtmlHexEscape(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<uint32_t>(text[i]);
        switch (c) {
        case L' ':
            out += L"&nbsp;";
            continue;
        case L'"':
            out += L"&quot;";
            continue;
        case L'&':
            out += L"&amp;";
            continue;
        case L'\'':
            out += L"&apos;";
            continue;
        case L'<':
            out += L"&lt;";
            continue;
        case L'>':
            out += L"&gt;";
            continue;
        default:
            break;
        }
        if (c <= 0xFF) {
            out += static_cast<wchar_t>(c);
            continue;
        }
        // A reference to half a surrogate pair is not a character: join a
        // pair held as UTF-16 units and replace a lone half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
            static_cast<uint32_t>(text[i + 1]) >= 0xDC00 &&
            static_cast<uint32_t>(text[i + 1]) <= 0xDFFF) {
            // The increment inside the expression consumes the second half. D83D DE00 gives
            // 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(text[++i]) - 0xDC00);
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            c = 0xFFFD;
        }
        AppendHexReference(out, c);
    }
    return out;
}

std::wstring HtmlHexEscape(const wchar_t* text)
{
    return text ? HtmlHexEscape(std::wstring_view(text)) : std::wstring();
}

std::string HtmlEntityDecodeA(std::string_view text)
{
    std::string out = ReplaceAll(text, "&quot;", "\"");
    out = ReplaceAll(out, "&lt;", "<");
    out = ReplaceAll(out, "&gt;", ">");
    out = ReplaceAll(out, "&nbsp;", " ");
    out = ReplaceAll(out, "&apos;", "'");
    // The ampersand comes last so that an escaped entity is undone by one level: "&amp;lt;" ends
    // as "&lt;" and not as "<".
    return ReplaceAll(out, "&amp;", "&");
}

std::wstring IncrementTrailingNumber(std::wstring_view text)
{
    const std::wstring_view trimmed = TrimWhiteSpace(text);
    if (trimmed.empty())
        return {};
    size_t runStart = trimmed.size();
    while (runStart > 0 && trimmed[runStart - 1] >= L'0' && trimmed[runStart - 1] <= L'9')
        --runStart;
    const std::wstring_view run = trimmed.substr(runStart);
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (wchar_t digit : run) {
        int d = digit - L'0';
        // Tests before multiplying, because signed overflow is undefined: value * 10 + d fits
        // exactly when value is at most (kMax - d) / 10.
        if (value > (kMax - d) / 10)
            return {};
        value = value * 10 + d;
    }
    if (value == kMax)
        return {};
    const std::wstring number = std::to_wstring(value + 1);
    std::wstring out(trimmed.substr(0, runStart));
    // Keeps the width of the digit run: A007 yields "8", gets two zeros and becomes A008. Without
    // digits the run is empty and the value 0, so ABC becomes ABC1.
    if (number.size() < run.size())
        out.append(run.size() - number.size(), L'0');
    out += number;
    return out;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    // Given both end iterators, std::equal returns false for texts of different length. The
    // folding follows the current C locale, one character at a time.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix)
{
    // The size test must come first: for a shorter text the subtraction would wrap around and
    // substr would throw.
    return text.size() >= suffix.size() &&
           EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}
