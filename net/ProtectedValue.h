#pragma once

// Protected buyer fields of downloaded trades (nick, receiver name, address,
// mobile, phone): a cipher text and the version of the shop's secret framed
// by a separator (U+0001, "$" or "~"). DecryptProtectedValue gives the plain
// text, or the value unchanged when it is not such a frame or cannot be
// decrypted, so callers store whatever comes back. Any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CSecurityClient;
class SecretCache;
struct SecretRecord;

/// Field kinds callers pass; the result does not depend on them.
inline constexpr int kProtectedText = 0;
inline constexpr int kProtectedNick = 1;
inline constexpr int kProtectedPhone = 2;

struct ProtectedValueParts {
    std::wstring plain;
    std::wstring cipherText;
    int secretVersion = 0;
    bool doubleEnd = false; ///< the value ended with the separator twice
};

/// An optional "-" followed by at least one decimal digit, nothing else.
bool IsIntegerText(std::wstring_view text);

/// The pieces between separators, empty pieces dropped.
std::vector<std::wstring> SplitProtectedValue(std::wstring_view value, wchar_t separator);

/// The pieces of a value that ends with one separator: "$" needs plain,
/// cipher text and version; U+0001 and "~" cipher text and version. False
/// for any other shape or a version that is not an integer within int.
bool ParseProtectedValue(std::wstring_view value, wchar_t separator, ProtectedValueParts& parts);
/// The same for a value that ends with the separator twice: three pieces,
/// "$" in the order plain, cipher text, version; the others cipher text,
/// plain, version.
bool ParseProtectedValueDoubleEnd(std::wstring_view value, wchar_t separator,
                                  ProtectedValueParts& parts);

/// A value in one of the frames above (whether or not it can be decrypted).
bool IsProtectedValue(std::wstring_view value);

/// The cached secret of (nick, version) or one fetched from the platform.
std::optional<SecretRecord> FindOrFetchSecret(const std::wstring& nick, int secretVersion);

/// Through the process's secret cache, the platform's secret provider and the
/// chain value setting.
std::wstring DecryptProtectedValue(const std::wstring& value, int fieldKind,
                                   const std::wstring& nick);
/// The same with the cache, provider and chain value given.
std::wstring DecryptProtectedValue(const std::wstring& value, const std::wstring& nick,
                                   SecretCache& cache, CSecurityClient& provider,
                                   std::string_view chainValue);
