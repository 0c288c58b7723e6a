#include "common/TextFileDecoder.h"

#include "common/TextConversion.h"

#include <string>

namespace {

bool StartsWith(const unsigned char* bytes, size_t size, std::string_view mark)
{
    return size >= mark.size() &&
           std::string_view(reinterpret_cast<const char*>(bytes), mark.size()) == mark;
}

// Backs a cut off the continuation bytes of a character that would be split.
size_t Utf8Cut(const unsigned char* bytes, size_t size, size_t start, size_t cut)
{
    if (cut >= size)
        return size;
    size_t back = cut;
    while (back > start && cut - back < 3 && (bytes[back] & 0xC0) == 0x80)
        --back;
    // Not a lead byte after three steps: broken text, cut anywhere.
    return (bytes[back] & 0xC0) == 0x80 || back == start ? cut : back;
}

// Double-byte code pages (936 and its kin) lead a two-byte character with a
// byte of 0x81 or above; walking from a known boundary finds the last one
// before the cut. For single-byte code pages any cut is a boundary anyway.
size_t AnsiCut(const unsigned char* bytes, size_t size, size_t start, size_t cut)
{
    if (cut >= size)
        return size;
    size_t at = start;
    while (at < cut) {
        const size_t next = bytes[at] >= 0x81 && bytes[at] != 0xFF ? at + 2 : at + 1;
        if (next > cut)
            break;
        at = next;
    }
    return at > start ? at : cut;
}

std::u16string Utf16Units(const unsigned char* bytes, size_t units, bool bigEndian)
{
    std::u16string out(units, u'\0');
    for (size_t i = 0; i < units; ++i) {
        const unsigned lo = bytes[2 * i + (bigEndian ? 1 : 0)];
        const unsigned hi = bytes[2 * i + (bigEndian ? 0 : 1)];
        out[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    return out;
}

void DecodeUtf16(const unsigned char* bytes, size_t size, bool bigEndian, const WidePieceFn& piece)
{
    const size_t total = size / 2;
    constexpr size_t kPieceUnits = kTextPieceBytes / 2;
    for (size_t at = 0; at < total;) {
        size_t count = total - at < kPieceUnits ? total - at : kPieceUnits;
        std::u16string units = Utf16Units(bytes + 2 * at, count, bigEndian);
        // Keep a high surrogate with its low half in the next piece.
        if (at + count < total && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
            units.pop_back();
            --count;
        }
        at += count;
        if (!piece(Utf16ToWide(units)))
            return;
    }
}

} // namespace

TextFileEncoding DetectTextEncoding(const unsigned char* bytes, size_t size)
{
    if (StartsWith(bytes, size, "\xFF\xFE"))
        return TextFileEncoding::Utf16Le;
    if (StartsWith(bytes, size, "\xFE\xFF"))
        return TextFileEncoding::Utf16Be;
    if (StartsWith(bytes, size, "\xEF\xBB\xBF"))
        return TextFileEncoding::Utf8WithMark;
    return IsUtf8Text(bytes, size) ? TextFileEncoding::Utf8 : TextFileEncoding::Ansi;
}

size_t ByteOrderMarkLength(TextFileEncoding encoding)
{
    switch (encoding) {
    case TextFileEncoding::Utf16Le:
    case TextFileEncoding::Utf16Be:
        return 2;
    case TextFileEncoding::Utf8WithMark:
        return 3;
    default:
        return 0;
    }
}

void DecodeTextPieces(const unsigned char* bytes, size_t size, TextFileEncoding encoding,
                      const WidePieceFn& piece)
{
    if (encoding == TextFileEncoding::Utf16Le || encoding == TextFileEncoding::Utf16Be) {
        DecodeUtf16(bytes, size, encoding == TextFileEncoding::Utf16Be, piece);
        return;
    }
    const bool ansi = encoding == TextFileEncoding::Ansi;
    // One buffer for all UTF-8 pieces: a fresh string per piece costs more in
    // the allocator than the conversion.
    std::wstring buffer(ansi ? 0 : kTextPieceBytes, L'\0');
    for (size_t at = 0; at < size;) {
        const size_t cut = ansi ? AnsiCut(bytes, size, at, at + kTextPieceBytes)
                                : Utf8Cut(bytes, size, at, at + kTextPieceBytes);
        const std::string_view text(reinterpret_cast<const char*>(bytes + at), cut - at);
        at = cut;
        const bool more =
            ansi ? piece(AnsiToWide(text))
                 : piece(std::wstring_view(buffer.data(), Utf8ToWideInto(text, buffer.data())));
        if (!more)
            return;
    }
}
