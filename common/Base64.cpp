/*
 * Converts bytes to Base64 text and back, using lookup tables built from one alphabet. Encoding
 * splits each three bytes into two 12-bit halves and looks up two characters for each half.
 * Decoding takes four plain characters at once where it can and otherwise gathers values one by
 * one, so that skipped characters may stand anywhere. The CBase64 methods keep input and result in
 * the object's buffers, while the free functions return strings; both go through EncodeInto and
 * DecodeInto. Neither of these checks for space, so callers must size the output first.
 */
#include "common/Base64.h"

#include "common/LargeBuffer.h"
#include "common/TextConversion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The marks lie outside the values 0 to 63: kPad has bit 6 set and kSkip has every bit set. The OR
// of four table entries is therefore below kPad exactly when all four are plain values, which
// DecodeInto relies on.
constexpr uint8_t kSkip = 0xFF;
constexpr uint8_t kPad = 0x40;
constexpr uint8_t kUnknown = 62;

// Characters of a value, also with the top bit set; skipped characters; "=".
constexpr std::array<uint8_t, 256> MakeDecodeTable()
{
    std::array<uint8_t, 256> table{};
    // The order matters: every entry starts as unknown, then the alphabet, the blanks and "="
    // overwrite their own. A zero byte stays unknown and so counts as 62.
    for (auto& entry : table)
        entry = kUnknown;
    for (uint8_t value = 0; value < 64; ++value) {
        auto c = static_cast<uint8_t>(kAlphabet[value]);
        table[c] = value;
        table[c | 0x80] = value;
    }
    for (int c = 0x07; c <= 0x0D; ++c)
        table[c] = kSkip;
    table[' '] = kSkip;
    table['='] = kPad;
    return table;
}

constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

// Two output characters for each 12-bit half of a group.
std::array<char, 8192> MakePairTable()
{
    std::array<char, 8192> table{};
    for (int i = 0; i < 4096; ++i) {
        // Index 0x4D6 has the six-bit parts 19 and 22, which give "TW".
        table[2 * i] = kAlphabet[i >> 6];
        table[2 * i + 1] = kAlphabet[i & 0x3F];
    }
    return table;
}

const std::array<char, 8192>& PairTable()
{
    // Built on first use; the language runs this initialization once even when several threads
    // arrive together.
    static const std::array<char, 8192> table = MakePairTable();
    return table;
}

constexpr size_t EncodedLength(size_t length)
{
    // Rounds up to whole groups: 0 bytes give 0 characters, 1 to 3 give 4, and 4 give 8. A
    // terminator is not counted.
    return (length + 2) / 3 * 4;
}

template <typename Char> void EncodeInto(const unsigned char* in, size_t length, Char* out)
{
    const char* pairs = PairTable().data();
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        uint32_t group = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        const char* high = pairs + 2 * (group >> 12);
        const char* low = pairs + 2 * (group & 0xFFF);
        out[0] = static_cast<Char>(high[0]);
        out[1] = static_cast<Char>(high[1]);
        out[2] = static_cast<Char>(low[0]);
        out[3] = static_cast<Char>(low[1]);
        out += 4;
    }
    // One or two bytes are left, and the missing ones count as zero bits. The single byte 0x4D has
    // the values 19 and 16 and becomes "TQ=="; with two bytes only the last place is "=".
    if (i < length) {
        uint32_t group = uint32_t(in[i]) << 16;
        bool two = i + 1 < length;
        if (two)
            group |= uint32_t(in[i + 1]) << 8;
        out[0] = static_cast<Char>(kAlphabet[group >> 18]);
        out[1] = static_cast<Char>(kAlphabet[(group >> 12) & 0x3F]);
        out[2] = static_cast<Char>(two ? kAlphabet[(group >> 6) & 0x3F] : '=');
        out[3] = static_cast<Char>('=');
    }
}

size_t MaxDecodedLength(size_t length)
{
    // An upper bound: the last group, even an incomplete one, writes at most three bytes. Seven
    // characters reserve 6 bytes, and at most 5 are written.
    return length / 4 * 3 + 3;
}

// Writes the bytes of a group of count (2 to 4) values; "=" at the third or
// fourth place, counted from the end, each drop one byte.
size_t EmitGroup(const uint8_t* values, int count, unsigned char* out)
{
    uint32_t group = 0;
    for (int k = 0; k < 4; ++k)
        group = (group << 6) | (k < count && values[k] != kPad ? values[k] : 0);
    int bytes = count - 1;
    // Stops at the first place from the end that is not "=". "TQ==" drops two of its three bytes
    // and leaves 0x4D, while "=" in the third place before a plain fourth drops none.
    for (int k = count - 1; k >= 2 && values[k] == kPad; --k)
        --bytes;
    for (int k = 0; k < bytes; ++k)
        out[k] = static_cast<unsigned char>(group >> (16 - 8 * k));
    return static_cast<size_t>(bytes);
}

// Decodes into out (MaxDecodedLength bytes); when kept is not null, the
// characters that were not skipped are copied there. Returns the byte count.
size_t DecodeInto(const unsigned char* in, size_t length, unsigned char* out, char* kept,
                  size_t* keptLength)
{
    size_t o = 0;
    size_t keptCount = 0;
    uint8_t group[4];
    int count = 0;
    size_t i = 0;
    while (i < length) {
        // Needs an empty group, or these bytes would come out before the values already gathered.
        // When one of the four is a blank or "=", the slow path takes one character, and this test
        // runs again once the group is empty.
        if (count == 0 && i + 4 <= length) {
            uint8_t v0 = kDecode[in[i]], v1 = kDecode[in[i + 1]];
            uint8_t v2 = kDecode[in[i + 2]], v3 = kDecode[in[i + 3]];
            if ((v0 | v1 | v2 | v3) < kPad) { // four plain values: the common case
                uint32_t bits = (uint32_t(v0) << 18) | (uint32_t(v1) << 12) | (v2 << 6) | v3;
                out[o] = static_cast<unsigned char>(bits >> 16);
                out[o + 1] = static_cast<unsigned char>(bits >> 8);
                out[o + 2] = static_cast<unsigned char>(bits);
                o += 3;
                if (kept) {
                    std::memcpy(kept + keptCount, in + i, 4);
                    keptCount += 4;
                }
                i += 4;
                continue;
            }
        }
        uint8_t value = kDecode[in[i]];
        if (value != kSkip) {
            if (kept)
                kept[keptCount++] = static_cast<char>(in[i]);
            group[count++] = value;
            if (count == 4) {
                o += EmitGroup(group, 4, out + o);
                count = 0;
            }
        }
        ++i;
    }
    // A single leftover value holds six bits, less than a byte, so it is dropped.
    if (count >= 2)
        o += EmitGroup(group, count, out + o);
    if (keptLength)
        *keptLength = keptCount;
    return o;
}

std::string DecodeToString(std::string_view text)
{
    std::string out;
    ReserveLarge(out, MaxDecodedLength(text.size()));
    // DecodeInto writes through the raw pointer, so the string needs its greatest length before
    // the call and is cut to the real one afterwards.
    out.resize(MaxDecodedLength(text.size()));
    size_t length = DecodeInto(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                               reinterpret_cast<unsigned char*>(out.data()), nullptr, nullptr);
    out.resize(length);
    return out;
}

std::string CutAtZero(std::string bytes)
{
    size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}

} // namespace

void CBase64::Encode(const char* text)
{
    Encode(text, text ? std::strlen(text) : 0);
}

void CBase64::Encode(const void* bytes, size_t length)
{
    if (!bytes)
        length = 0;
    // One element more than the input, so that Data() is zero-terminated and points to a real
    // element even for empty input.
    m_data.resize(length + 1);
    if (length > 0)
        std::memcpy(m_data.data(), bytes, length);
    m_data[length] = 0;
    m_dataLength = length;
    m_textLength = EncodedLength(length);
    m_text.resize(m_textLength + 1);
    EncodeInto(m_data.data(), length, m_text.data());
    m_text[m_textLength] = '\0';
}

void CBase64::Decode(const char* text)
{
    Decode(text, text ? std::strlen(text) : 0);
}

void CBase64::Decode(const char* text, size_t length)
{
    if (!text)
        length = 0;
    // Room for every input character and the terminator; skipped characters make the kept text
    // shorter than the buffer.
    m_text.resize(length + 1);
    m_data.resize(MaxDecodedLength(length) + 1);
    m_dataLength = DecodeInto(reinterpret_cast<const unsigned char*>(text), length, m_data.data(),
                              m_text.data(), &m_textLength);
    m_text[m_textLength] = '\0';
    m_data[m_dataLength] = 0;
}

std::wstring Base64EncodeToString(const void* bytes, long long length)
{
    if (!bytes)
        return {};
    const auto* in = static_cast<const unsigned char*>(bytes);
    // A length of 0 does not mean empty here: the bytes are read up to a zero, so there must be
    // one.
    size_t size =
        length > 0 ? static_cast<size_t>(length) : std::strlen(static_cast<const char*>(bytes));
    std::wstring out;
    ReserveLarge(out, EncodedLength(size));
    // Whole groups through a cache-warm chunk, appended: the wide result is
    // written once instead of being zero-filled first.
    constexpr size_t kChunkBytes = 3 * 4096;
    // The chunk size is a multiple of three, so "=" can only come from the last part. 12288 bytes
    // fill exactly 16384 characters.
    wchar_t chunk[EncodedLength(kChunkBytes)];
    for (size_t done = 0; done < size; done += kChunkBytes) {
        size_t part = std::min(kChunkBytes, size - done);
        EncodeInto(in + done, part, chunk);
        out.append(chunk, EncodedLength(part));
    }
    return out;
}

std::string Base64DecodeToStringA(const char* text)
{
    return CutAtZero(Base64DecodeToBytes(text));
}

std::string Base64DecodeToBytes(const char* text)
{
    return text ? DecodeToString(text) : std::string();
}

std::string Base64DecodeToBytes(std::string_view text)
{
    return DecodeToString(text);
}

std::string Base64DecodeWideText(const wchar_t* text)
{
    if (!text)
        return {};
    // The temporary byte string lives until the whole expression ends, so its pointer stays valid
    // during the call.
    return Base64DecodeToStringA(WideToCStringA(text).c_str());
}

std::wstring Base64DecodeToString(const char* text)
{
    return AnsiToCStringW(Base64DecodeToStringA(text).c_str());
}
