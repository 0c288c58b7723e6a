/*
 * Collects the parameters of one call, signs them and writes the form body. The setters fill a map
 * sorted by Utf16Less, and both the signature and the body walk that map, so they share one key
 * order. Set every parameter before SignAndJoin, because the signature covers just what the map
 * holds at that moment.
 */
#include "net/RequestParams.h"

#include "common/Digest.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

// Writes the UTF-16 code units of one character; returns their count.
int Utf16Units(wchar_t c, char16_t units[2])
{
    const auto code = static_cast<uint32_t>(c);
    // Values beyond the Unicode range have no surrogate pair and are cut to their low 16 bits.
    if (code < 0x10000 || code > 0x10FFFF) {
        units[0] = static_cast<char16_t>(code);
        return 1;
    }
    // For U+1F600 the offset is 0xF600: its upper bits give 0xD83D and its low ten bits give
    // 0xDE00.
    units[0] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    return 2;
}

} // namespace

bool Utf16Less::operator()(const std::wstring& a, const std::wstring& b) const
{
    // With a two-byte wchar_t the elements already are UTF-16 units, so the plain comparison is
    // enough.
    if constexpr (sizeof(wchar_t) == 2) {
        return a < b;
    } else {
        const size_t common = std::min(a.size(), b.size());
        for (size_t i = 0; i < common; ++i) {
            if (a[i] == b[i])
                continue;
            char16_t ua[2];
            char16_t ub[2];
            const int na = Utf16Units(a[i], ua);
            const int nb = Utf16Units(b[i], ub);
            // U+1F600 starts with 0xD83D and so sorts before U+FF01, although its code point is
            // larger.
            if (ua[0] != ub[0])
                return ua[0] < ub[0];
            // Same high surrogate: the low units decide, or the lone unit is a prefix.
            if (na == 2 && nb == 2)
                return ua[1] < ub[1];
            return na < nb;
        }
        return a.size() < b.size();
    }
}

void CRequestParams::SetParam(const std::wstring& key, const wchar_t* value,
                              const wchar_t* defaultValue)
{
    if (defaultValue == nullptr && (value == nullptr || *value == L'\0'))
        return;
    // A null value gets here only with a default, so the map never receives a null pointer. An
    // empty value with a default is stored as empty.
    m_params[key] = value != nullptr ? value : defaultValue;
}

void CRequestParams::SetBoolParam(const std::wstring& key, int flag)
{
    if (flag == 0)
        SetParam(key, L"false");
    else if (flag == 1)
        SetParam(key, L"true");
}

void CRequestParams::SetPositiveParam(const std::wstring& key, int value)
{
    if (value > 0)
        SetParam(key, std::to_wstring(value));
}

std::string CRequestParams::ComputeMd5Sign(const std::wstring& secret) const
{
    // With secret "S" and parameters a=1 and b=2 the digested text is "Sa1b2S". The values go in
    // as they are, not percent-encoded.
    std::wstring text = secret;
    for (const auto& [key, value] : m_params)
        text.append(key).append(value);
    text.append(secret);
    const std::string bytes = WideToUtf8A(text);

    Md5Context md5;
    md5.Update(bytes.data(), bytes.size());
    md5.Final();
    std::string hex = Md5DigestToHex(md5.m_digest);
    for (char& c : hex)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

std::wstring CRequestParams::GetSign(const std::wstring& secret) const
{
    const std::string sign = ComputeMd5Sign(secret);
    // Hexadecimal digits are ASCII, so widening them one by one is exact.
    return std::wstring(sign.begin(), sign.end());
}

void CRequestParams::SignAndJoin(std::wstring& text, const std::wstring& secret)
{
    // Computed before "sign" enters the map, otherwise the signature would cover itself. Sign an
    // object once: a second call would digest the first signature as a parameter.
    m_sign = GetSign(secret);
    SetParam(L"sign", m_sign);
    text.clear();
    for (const auto& [key, value] : m_params) {
        if (!text.empty())
            text.push_back(L'&');
        // Encoding happens only here, after signing, so the stored values stay raw.
        text.append(key).append(L"=").append(UrlEncode(WideToUtf8A(value)));
    }
}
