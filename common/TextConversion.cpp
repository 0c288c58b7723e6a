/*
 * Converts text between wide strings, the ANSI code page, code page 936, UTF-8 and UTF-16. Code
 * pages go through iconv with descriptors cached per thread, while UTF-8 and UTF-16 are coded by
 * hand. The ANSI code page name is shared by all threads under a mutex and is read at each
 * conversion, so a change applies from the next call on. Malformed input does not stop a
 * conversion: wide results get U+FFFD, code page results a question mark. Many public functions
 * merely turn a null pointer into an empty view and pass it to a few workers.
 */
#include "common/TextConversion.h"

#include "common/LargeBuffer.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <mutex>
#include <optional>
#include <vector>

namespace {

constexpr const char* kCodePage936Name = "CP936";
constexpr const char* kDefaultAnsiCodePage = kCodePage936Name;
constexpr const char* kWideEncoding = "WCHAR_T";
constexpr wchar_t kReplacementChar = 0xFFFD;
constexpr char kDefaultChar = '?';

std::mutex s_ansiMutex;
std::string s_ansiCodePage = kDefaultAnsiCodePage;

// iconv descriptors are costly to open and may not be shared between threads
// while converting, so each thread keeps its own, one per direction used.
class IconvCache {
public:
    // Runs when the owning thread ends, as the cache is thread_local. Failed opens are not stored,
    // so each entry holds a descriptor that can be closed.
    ~IconvCache()
    {
        for (auto& entry : m_entries)
            iconv_close(entry.cd);
    }

    iconv_t Get(const std::string& to, const std::string& from)
    {
        for (auto& entry : m_entries) {
            if (entry.to == to && entry.from == from) {
                // Returns the descriptor to its initial state, so that a conversion that stopped
                // midway has no effect on the next one.
                iconv(entry.cd, nullptr, nullptr, nullptr, nullptr);
                return entry.cd;
            }
        }
        iconv_t cd = iconv_open(to.c_str(), from.c_str());
        if (cd == reinterpret_cast<iconv_t>(-1))
            return cd;
        m_entries.push_back({to, from, cd});
        return cd;
    }

private:
    struct Entry {
        std::string to;
        std::string from;
        iconv_t cd;
    };
    std::vector<Entry> m_entries;
};

// The cache keeps ownership: callers must neither close the descriptor nor pass it to another
// thread.
iconv_t Descriptor(const std::string& to, const std::string& from)
{
    thread_local IconvCache cache;
    return cache.Get(to, from);
}

bool IsBadDescriptor(iconv_t cd)
{
    return cd == reinterpret_cast<iconv_t>(-1);
}

// A narrow code page text to wide. Every input byte yields at most one wide
// character, so reserving the input's length means no reallocation; iconv
// writes into a small cache-warm buffer that is appended, so only the pages
// of the result that are really used get touched.
std::wstring NarrowToWide(std::string_view text, const std::string& codePage)
{
    if (text.empty())
        return {};
    iconv_t cd = Descriptor(kWideEncoding, codePage);
    if (IsBadDescriptor(cd))
        return {};
    std::wstring out;
    ReserveLarge(out, text.size());
    thread_local std::vector<wchar_t> chunk(16384);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(chunk.data());
        size_t outLeft = chunk.size() * sizeof(wchar_t);
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Saved at once, because the append below may allocate and change errno.
        int error = rc == static_cast<size_t>(-1) ? errno : 0;
        // Appended before the error is looked at, so that characters decoded ahead of a bad byte
        // keep their place. When the chunk was merely full (E2BIG), the loop goes on from where
        // iconv moved the input pointer.
        out.append(chunk.data(), chunk.size() - outLeft / sizeof(wchar_t));
        if (error == EILSEQ || error == EINVAL) {
            // A broken or cut-off sequence: one replacement per skipped byte.
            out += kReplacementChar;
            // Skips a single byte and not the whole sequence, so that the next byte gets its own
            // chance to start a character.
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else if (error != 0 && error != E2BIG) {
            return {};
        }
    }
    return out;
}

// Empty when the code page is unknown to iconv.
std::optional<std::string> WideToNarrow(std::wstring_view text, const std::string& codePage)
{
    iconv_t cd = Descriptor(codePage, kWideEncoding);
    // Tested before the empty text, so an unknown code page is reported even when there is nothing
    // to convert.
    if (IsBadDescriptor(cd))
        return std::nullopt;
    if (text.empty())
        return std::string();
    // Double-byte code pages need two bytes a character; grow for others.
    std::string out;
    ReserveLarge(out, text.size() * 2 + 16);
    out.resize(text.size() * 2 + 16);
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.data()));
    size_t inLeft = text.size() * sizeof(wchar_t);
    size_t written = 0;
    while (inLeft > 0) {
        // Computed anew each round from the offset written, because growing the string may move
        // its storage.
        char* outPtr = out.data() + written;
        size_t outLeft = out.size() - written;
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        written = out.size() - outLeft;
        if (rc != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (errno == EILSEQ || errno == EINVAL) {
            // iconv may have filled the buffer exactly up to the bad character, which would leave
            // no room for the substitute.
            if (written == out.size())
                out.resize(out.size() * 2);
            out[written++] = kDefaultChar;
            in += sizeof(wchar_t);
            // Moves on by one whole wchar_t, which keeps the input aligned on characters.
            inLeft -= sizeof(wchar_t);
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else {
            return std::nullopt;
        }
    }
    // Flush a stateful encoder's shift sequence, if the code page has one.
    for (;;) {
        char* outPtr = out.data() + written;
        size_t outLeft = out.size() - written;
        size_t rc = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        written = out.size() - outLeft;
        if (rc != static_cast<size_t>(-1) || errno != E2BIG)
            break;
        out.resize(out.size() * 2);
    }
    // Cuts off the unused rest of the generous first size, which would otherwise remain as zero
    // bytes.
    out.resize(written);
    return out;
}

// Whether the eight bytes at s are all ASCII: text is mostly ASCII, and a
// block of it converts without a look at each byte's class.
bool IsAsciiBlock(const unsigned char* s)
{
    // Eight bytes must be readable at s. Copying them avoids an unaligned read, and as the mask
    // tests the top bit of each byte, the byte order does not matter.
    uint64_t block;
    std::memcpy(&block, s, sizeof block);
    return (block & 0x8080808080808080ull) == 0;
}

// Decodes one sequence at i and moves i on by at least one byte, so loops over it end. The lead
// byte sets the number of continuation bytes and the bounds of the second one. E4 B8 AD starts
// with 4, becomes 0x138 and then 0x4E2D.
uint32_t DecodeUtf8At(const unsigned char* s, size_t n, size_t& i)
{
    unsigned char lead = s[i];
    int need;
    uint32_t cp;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms; they land in the last
    // branch with stray continuation bytes and leads above F4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            lo = 0xA0; // overlong
        if (lead == 0xED)
            hi = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        if (lead == 0xF0)
            lo = 0x90; // overlong
        if (lead == 0xF4)
            hi = 0x8F; // above U+10FFFF
    } else {
        ++i;
        return kReplacementChar;
    }
    size_t j = i + 1;
    for (int k = 0; k < need; ++k, ++j) {
        // The byte that does not fit is not consumed, since it may start the next character: E4 B8
        // 41 gives one U+FFFD and then "A".
        if (j >= n || s[j] < lo || s[j] > hi) {
            // The valid start of a sequence counts as one bad character.
            i = j;
            return kReplacementChar;
        }
        cp = (cp << 6) | (s[j] & 0x3F);
        // Only the second byte has narrowed bounds; the later ones take the full continuation
        // range.
        lo = 0x80;
        hi = 0xBF;
    }
    i = j;
    return cp;
}

bool IsHighSurrogate(uint32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The code point at text[i], advancing i; joins a surrogate pair.
uint32_t NextCodePoint(std::wstring_view text, size_t& i)
{
    uint32_t c = static_cast<uint32_t>(text[i++]);
    // Pairs are joined whatever the width of wchar_t, so UTF-16 units stored in 32-bit characters
    // come out right too. The index must be inside the text on entry.
    if (IsHighSurrogate(c) && i < text.size() && IsLowSurrogate(text[i]))
        return 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(text[i++]) - 0xDC00);
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return kReplacementChar;
    return c;
}

// Has to agree with EncodeUtf8 for each code point, because WideToUtf8A sizes its buffer from
// these lengths.
size_t Utf8Length(uint32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// Writes one to four bytes without a bounds check or a terminator and returns the position after
// them. U+4E2D becomes E4 B8 AD.
char* EncodeUtf8(uint32_t cp, char* out)
{
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string_view ViewOf(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

std::wstring_view ViewOf(const wchar_t* text)
{
    return text ? std::wstring_view(text) : std::wstring_view();
}

// The extra zero element ends the text for callers that treat the buffer as a C string.
template <typename Char> std::unique_ptr<Char[]> CopyToBuffer(std::basic_string_view<Char> text)
{
    auto buffer = std::make_unique<Char[]>(text.size() + 1); // zero-filled
    std::memcpy(buffer.get(), text.data(), text.size() * sizeof(Char));
    return buffer;
}

} // namespace

void SetAnsiCodePage(std::string_view iconvName)
{
    std::lock_guard lock(s_ansiMutex);
    // The name is not checked here; one that iconv does not know shows up later as empty
    // conversion results.
    s_ansiCodePage = iconvName.empty() ? kDefaultAnsiCodePage : std::string(iconvName);
}

std::string AnsiCodePage()
{
    std::lock_guard lock(s_ansiMutex);
    // Returns a copy, so that no lock is held while a conversion runs.
    return s_ansiCodePage;
}

std::string WideToAnsi(std::wstring_view text)
{
    // An unknown code page thus looks the same as an empty text; WideToMultiByteAlloc keeps the
    // two apart.
    return WideToNarrow(text, AnsiCodePage()).value_or(std::string());
}

std::string WideToAnsi(const wchar_t* text)
{
    return WideToAnsi(ViewOf(text));
}

std::string WideToAnsiCString(const wchar_t* text)
{
    return WideToAnsi(ViewOf(text));
}

std::string CStringWToA(const std::wstring& text)
{
    return WideToAnsi(std::wstring_view(text));
}

std::string WideToCStringA(const wchar_t* text)
{
    return WideToAnsi(ViewOf(text));
}

bool FitsAnsiCodePage(std::wstring_view text)
{
    // A character the code page cannot hold comes back changed, so the round trip differs from the
    // input. An empty text fits.
    return AnsiToWide(WideToAnsi(text)) == text;
}

std::wstring AnsiToWide(std::string_view text)
{
    return NarrowToWide(text, AnsiCodePage());
}

std::wstring AnsiToWide(const char* text)
{
    return AnsiToWide(ViewOf(text));
}

std::wstring AnsiToCString(const char* text)
{
    return AnsiToWide(ViewOf(text));
}

std::wstring CStringAToW(const std::string& text)
{
    return AnsiToWide(std::string_view(text));
}

std::wstring AnsiToCStringW(const char* text)
{
    return AnsiToWide(ViewOf(text));
}

// Needs room for as many characters as the text has bytes, writes no terminator and returns the
// number written. The bound holds because no byte yields more than one unit: even a four-byte
// sequence gives at most two.
size_t Utf8ToWideInto(std::string_view text, wchar_t* out)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    wchar_t* o = out;
    size_t i = 0;
    while (i < n) {
        // The length test guards the eight-byte read; the last few bytes of a text go through the
        // slower paths below.
        if (n - i >= 8 && IsAsciiBlock(s + i)) {
            for (size_t k = 0; k < 8; ++k)
                o[k] = static_cast<wchar_t>(s[i + k]);
            o += 8;
            i += 8;
            continue;
        }
        if (s[i] < 0x80) {
            *o++ = s[i++];
            continue;
        }
        // Chinese text is mostly three-byte characters whose lead byte puts no
        // bound on the second byte beyond that of a continuation byte.
        if (n - i >= 3 && (s[i] & 0xF0) == 0xE0 && s[i] != 0xE0 && s[i] != 0xED &&
            (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
            *o++ = static_cast<wchar_t>(((s[i] & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) |
                                        (s[i + 2] & 0x3F));
            i += 3;
            continue;
        }
        // Takes what the quick paths leave: sequences of two or four bytes, leads E0 and ED, and
        // malformed or cut-off input.
        uint32_t cp = DecodeUtf8At(s, n, i);
        if constexpr (sizeof(wchar_t) == 2) {
            // A 16-bit wchar_t needs a surrogate pair here: U+1F600 becomes D83D DE00.
            if (cp >= 0x10000) {
                *o++ = static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
                *o++ = static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
                continue;
            }
        }
        *o++ = static_cast<wchar_t>(cp);
    }
    return static_cast<size_t>(o - out);
}

std::wstring Utf8ToWide(std::string_view text)
{
    std::wstring out;
    ReserveLarge(out, text.size());
    out.resize(text.size()); // never more characters than bytes
    // The argument is evaluated first, so decoding fills the full-size buffer before resize cuts
    // it to the count.
    out.resize(Utf8ToWideInto(text, out.data()));
    return out;
}

std::wstring Utf8ToWide(const char* text)
{
    return Utf8ToWide(ViewOf(text));
}

std::wstring Utf8ToCString(const char* text)
{
    return Utf8ToWide(ViewOf(text));
}

// Must count exactly the bytes WideToUtf8Into writes, replacements for lone surrogates included,
// or the fill would run past the buffer or leave zeros at its end.
size_t WideToUtf8Length(std::wstring_view text)
{
    const wchar_t* w = text.data();
    const size_t n = text.size();
    size_t length = 0;
    for (size_t i = 0; i < n; ++i) {
        auto c = static_cast<uint32_t>(w[i]);
        if (c < 0x80) {
            ++length;
        } else if (c < 0x800) {
            length += 2;
        } else if (c < 0xD800 || (c > 0xDFFF && c < 0x10000)) {
            length += 3;
        } else {
            size_t at = i;
            length += Utf8Length(NextCodePoint(text, at));
            // NextCodePoint has already moved past one or two units; stepping back by one makes up
            // for the loop's own increment.
            i = at - 1;
        }
    }
    return length;
}

// The caller provides WideToUtf8Length(text) bytes; the return value points after the last byte
// written, and no terminator is added.
char* WideToUtf8Into(std::wstring_view text, char* out)
{
    const wchar_t* w = text.data();
    const size_t n = text.size();
    char* o = out;
    for (size_t i = 0; i < n;) {
        auto c = static_cast<uint32_t>(w[i]);
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            ++i;
        } else if (c < 0xD800 || (c > 0xDFFF && c < 0x10000)) {
            o = EncodeUtf8(c, o);
            ++i;
        } else {
            o = EncodeUtf8(NextCodePoint(text, i), o);
        }
    }
    return o;
}

std::string WideToUtf8A(std::wstring_view text)
{
    std::string out;
    // Measuring first costs a second pass but gives the exact size, so the fill needs no checks.
    const size_t length = WideToUtf8Length(text);
    ReserveLarge(out, length);
    out.resize(length);
    WideToUtf8Into(text, out.data());
    return out;
}

std::string WideToUtf8A(const wchar_t* text)
{
    return WideToUtf8A(ViewOf(text));
}

std::string WideToUtf8CStringA(const wchar_t* text)
{
    return WideToUtf8A(ViewOf(text));
}

// Null comes back for a null text, for a code page number not listed below and for a failed
// conversion, whereas an empty text gives a buffer holding just the terminator.
std::unique_ptr<char[]> WideToMultiByteAlloc(const wchar_t* text, unsigned codePage)
{
    if (!text)
        return nullptr;
    std::optional<std::string> converted;
    switch (codePage) {
    case kCodePageUtf8:
        converted = WideToUtf8A(text);
        break;
    case kCodePageAnsi:
        converted = WideToNarrow(ViewOf(text), AnsiCodePage());
        break;
    case kCodePage936:
        converted = WideToNarrow(ViewOf(text), kCodePage936Name);
        break;
    default:
        return nullptr;
    }
    if (!converted)
        return nullptr;
    return CopyToBuffer(std::string_view(*converted));
}

std::unique_ptr<wchar_t[]> AnsiToWideAlloc(const char* text)
{
    if (!text)
        return nullptr;
    // The temporary string lives until the end of the full expression, so the view is still valid
    // while the buffer is filled.
    return CopyToBuffer(std::wstring_view(AnsiToWide(text)));
}

std::unique_ptr<char[]> Utf8ToAnsiAlloc(const char* text)
{
    if (!text)
        return nullptr;
    // There is no direct path: the bytes become wide text first, and what the ANSI code page lacks
    // is lost in the second step.
    return CopyToBuffer(std::string_view(WideToAnsi(Utf8ToWide(text))));
}

std::unique_ptr<wchar_t[]> WideStrDup(const wchar_t* text)
{
    if (!text)
        return nullptr;
    return CopyToBuffer(std::wstring_view(text));
}

std::wstring GbkToWide(const std::string& text)
{
    // Fixed to code page 936, whatever SetAnsiCodePage has chosen.
    return NarrowToWide(text, kCodePage936Name);
}

std::string WideToGbk(const std::wstring& text)
{
    return WideToNarrow(text, kCodePage936Name).value_or(std::string());
}

// A loose test that checks the count of continuation bytes but not the values, so overlong forms
// and encoded surrogates pass; IsStrictUtf8 refuses those. A length of 0 counts as UTF-8 even with
// a null pointer.
int IsUtf8Text(const void* bytes, size_t length)
{
    if (length == 0)
        return 1;
    if (!bytes)
        return 0;
    const auto* s = static_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < length) {
        if (length - i >= 8 && IsAsciiBlock(s + i)) {
            i += 8;
            continue;
        }
        unsigned char b = s[i++];
        if (b < 0x80)
            continue;
        int ones = 0;
        // The leading one bits give the length of the sequence: 0xE4 has three, so two
        // continuation bytes must follow.
        while (ones < 8 && (b & (0x80 >> ones)))
            ++ones;
        if (ones == 1)
            continue; // a stray continuation byte is let through
        for (int k = 1; k < ones; ++k, ++i) {
            if (i >= length || (s[i] & 0xC0) != 0x80)
                return 0;
        }
    }
    return 1;
}

size_t Utf16Length(std::wstring_view text)
{
    size_t units = 0;
    // With a 16-bit wchar_t each element counts as one unit; with a 32-bit one U+1F600 counts as
    // two.
    for (wchar_t c : text)
        units += static_cast<uint32_t>(c) > 0xFFFF ? 2 : 1;
    return units;
}

std::wstring Utf16ToWide(std::u16string_view units)
{
    std::wstring out;
    // The result never has more characters than there are units, so this size suffices and is cut
    // down at the end.
    out.resize(units.size());
    wchar_t* o = out.data();
    for (size_t i = 0; i < units.size();) {
        uint32_t c = units[i++];
        if (IsHighSurrogate(c) && i < units.size() && IsLowSurrogate(units[i])) {
            if constexpr (sizeof(wchar_t) == 2) {
                *o++ = static_cast<wchar_t>(c);
                *o++ = static_cast<wchar_t>(units[i++]);
                continue;
            }
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(units[i++]) - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacementChar;
        }
        *o++ = static_cast<wchar_t>(c);
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

std::u16string WideToUtf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodePoint(text, i);
        if (cp >= 0x10000) {
            // For U+1F600 the offset is 0xF600: its upper bits 0x3D give D83D and its lower ten
            // bits 0x200 give DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Accepts the same sequences that DecodeUtf8At decodes without a replacement, but stops with false
// at the first bad one. An empty text passes.
bool IsStrictUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        unsigned low = 0x80, high = 0xBF; // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            else if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails here, which also keeps the reads below
        // in bounds.
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            // The narrowed bounds apply to the second byte alone: E0 80 80 fails at 0x80, while E0
            // A0 80 passes.
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}
