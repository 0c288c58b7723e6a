/*
 * Recognises protected field values by their separator frame, takes them apart and decrypts them
 * with the shop's secret. The first character picks the separator, and the last two decide between
 * the single and the double ending, which differ in piece count or order. Decryption then looks up
 * the secret by nick and version; when a step fails, the original value is returned, so the caller
 * sees no error.
 */
#include "net/ProtectedValue.h"

#include "net/SecretCache.h"
#include "net/SecretText.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr wchar_t kSeparators[] = {L'\x01', L'$', L'~'};
constexpr size_t kMinimumLength = 4;

bool IsSeparator(wchar_t c)
{
    for (wchar_t separator : kSeparators)
        if (c == separator)
            return true;
    return false;
}

// The version piece as an int; false when it is no integer or leaves int.
bool ReadVersion(const std::wstring& text, int& version)
{
    if (!IsIntegerText(text))
        return false;
    long long value = 0;
    for (wchar_t c : text) {
        if (c == L'-')
            continue;
        value = value * 10 + (c - L'0');
        // Checking after each digit keeps value below INT_MAX * 10 + 10, so long long cannot
        // overflow however long the text is. The sign is not counted, so "-2147483648" is refused
        // as well, which keeps std::abs of a version within int.
        if (value > INT_MAX)
            return false;
    }
    version = static_cast<int>(text[0] == L'-' ? -value : value);
    return true;
}

} // namespace

bool IsIntegerText(std::wstring_view text)
{
    if (!text.empty() && text.front() == L'-')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (wchar_t c : text)
        if (c < L'0' || c > L'9')
            return false;
    return true;
}

std::vector<std::wstring> SplitProtectedValue(std::wstring_view value, wchar_t separator)
{
    std::vector<std::wstring> pieces;
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find(separator, start);
        if (end == std::wstring_view::npos)
            end = value.size();
        // "~ab~~3~" gives just "ab" and "3": the framing separators and doubled ones leave no
        // empty pieces.
        if (end > start)
            pieces.emplace_back(value.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool ParseProtectedValue(std::wstring_view value, wchar_t separator, ProtectedValueParts& parts)
{
    const std::vector<std::wstring> pieces = SplitProtectedValue(value, separator);
    parts.doubleEnd = false;
    if (separator == L'$') {
        // "$138$cipher$2$" has the three pieces. With an empty plain part, "$$cipher$2$" yields
        // only two and is not accepted as a frame.
        if (pieces.size() != 3)
            return false;
        parts.plain = pieces[0];
        parts.cipherText = pieces[1];
        return ReadVersion(pieces[2], parts.secretVersion);
    }
    if (pieces.size() != 2)
        return false;
    parts.plain.clear();
    parts.cipherText = pieces[0];
    return ReadVersion(pieces[1], parts.secretVersion);
}

bool ParseProtectedValueDoubleEnd(std::wstring_view value, wchar_t separator,
                                  ProtectedValueParts& parts)
{
    const std::vector<std::wstring> pieces = SplitProtectedValue(value, separator);
    parts.doubleEnd = true;
    if (pieces.size() != 3)
        return false;
    const bool dollar = separator == L'$';
    // "$plain$cipher$3$$" has the plain part first, "~cipher~plain~3~~" has it second.
    parts.plain = pieces[dollar ? 0 : 1];
    parts.cipherText = pieces[dollar ? 1 : 0];
    return ReadVersion(pieces[2], parts.secretVersion);
}

namespace {

// The pieces of a framed value, whichever of the frames it has.
bool ParseFramedValue(std::wstring_view value, ProtectedValueParts& parts)
{
    // The length test must come first: front, back and the second-last character are read without
    // further checks.
    if (value.size() < kMinimumLength || value.front() != value.back() ||
        !IsSeparator(value.front()))
        return false;
    const wchar_t separator = value.front();
    return value[value.size() - 2] == separator
               ? ParseProtectedValueDoubleEnd(value, separator, parts)
               : ParseProtectedValue(value, separator, parts);
}

} // namespace

bool IsProtectedValue(std::wstring_view value)
{
    ProtectedValueParts parts;
    return ParseFramedValue(value, parts);
}

std::wstring DecryptProtectedValue(const std::wstring& value, const std::wstring& nick,
                                   SecretCache& cache, CSecurityClient& provider,
                                   std::string_view chainValue)
{
    ProtectedValueParts parts;
    if (!ParseFramedValue(value, parts))
        return value;
    const wchar_t separator = value.front();
    const bool doubleEnd = parts.doubleEnd;

    // The sign of the version plays no part in the lookup: -3 and 3 ask for the same secret.
    const std::optional<SecretRecord> secret =
        cache.FindOrFetch(nick, std::abs(parts.secretVersion), provider);
    if (!secret)
        return value;
    const std::optional<std::wstring> plain =
        DecryptSecretText(parts.cipherText, secret->secret, chainValue);
    if (!plain)
        return value;
    // Only in this frame does the cipher text hold just the rest of the value: with "138" in front
    // and "0000" decrypted, the result is "1380000". Elsewhere the decrypted text is the whole
    // result and a plain piece is dropped.
    if (separator == L'$' && !doubleEnd)
        return parts.plain + *plain;
    return *plain;
}
