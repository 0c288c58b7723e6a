#include "net/SecretText.h"

#include "common/AesCbc.h"
#include "common/TextConversion.h"

#include <array>
#include <cstdint>

namespace {

constexpr int8_t kInvalid = -1;

// The decoder's table: the standard alphabet to 0..63, every other byte
// invalid ("=" included: it ends the text like any stranger). Built at
// compile time.
constexpr std::array<int8_t, 256> MakeBase64Table()
{
    std::array<int8_t, 256> table{};
    for (auto& entry : table)
        entry = kInvalid;
    constexpr const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}

constexpr std::array<int8_t, 256> kBase64Table = MakeBase64Table();

} // namespace

std::string DecodeProtectedBase64(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    uint32_t group = 0;
    int count = 0;
    for (char c : text) {
        const int8_t value = kBase64Table[static_cast<unsigned char>(c)];
        if (value == kInvalid)
            break;
        group = (group << 6) | static_cast<uint32_t>(value);
        if (++count == 4) {
            bytes.push_back(static_cast<char>(group >> 16));
            bytes.push_back(static_cast<char>(group >> 8));
            bytes.push_back(static_cast<char>(group));
            group = 0;
            count = 0;
        }
    }
    if (count > 0) {
        // Missing characters count as 0; the group gives count - 1 bytes.
        group <<= 6 * (4 - count);
        for (int i = 0; i < count - 1; ++i)
            bytes.push_back(static_cast<char>(group >> (16 - 8 * i)));
    }
    return bytes;
}

std::optional<std::string> AesCbcDecryptText(std::string_view bytes, std::string_view secret,
                                             std::string_view chainValue)
{
    const size_t length = bytes.size() / kAesBlockSize * kAesBlockSize;
    // A secret shorter than a key would make the key read past it.
    if (length == 0 || secret.size() < kAesBlockSize || chainValue.size() != kAesBlockSize)
        return std::nullopt;
    std::string plain(length, '\0');
    if (!AesCbcCrypt(false, reinterpret_cast<const uint8_t*>(secret.data()),
                     reinterpret_cast<const uint8_t*>(chainValue.data()),
                     reinterpret_cast<const uint8_t*>(bytes.data()),
                     reinterpret_cast<uint8_t*>(plain.data()), length))
        return std::nullopt;
    return plain;
}

std::optional<std::wstring> DecryptSecretText(const std::wstring& cipherText,
                                              std::string_view secret, std::string_view chainValue)
{
    std::optional<std::string> plain =
        AesCbcDecryptText(DecodeProtectedBase64(WideToAnsi(cipherText)), secret, chainValue);
    if (!plain)
        return std::nullopt;
    std::string text = plain->substr(0, plain->find('\0'));
    if (!text.empty()) {
        const auto padding = static_cast<unsigned char>(text.back());
        if (padding >= 1 && padding <= 127 && padding <= text.size())
            text.resize(text.size() - padding);
    }
    // Strict UTF-8: the converter turns what is not UTF-8 into U+FFFD, so a
    // text that does not come back byte for byte was not text.
    std::wstring wide = Utf8ToWide(text);
    if (WideToUtf8A(wide) != text)
        return std::nullopt;
    return wide;
}
