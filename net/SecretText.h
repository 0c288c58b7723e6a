#pragma once

// The cipher text inside a protected buyer field: Base64 by the field's own
// rule, AES-128-CBC under the shop's secret and a fixed chain value, then a
// padding rule of the platform's. Any thread; no state.
//
// The Base64 rule differs from common/Base64's lenient decoder on purpose:
// decoding stops at "=" or at the first character outside the alphabet
// (the lenient decoder skips blanks and reads strangers as "+"), so what
// follows a broken character never reaches the cipher.

#include <optional>
#include <string>
#include <string_view>

/// Characters up to "=" or the first one that is not a letter, digit, "+" or
/// "/"; four characters give three bytes, a last group of one to three gives
/// one byte fewer than its characters.
std::string DecodeProtectedBase64(std::string_view text);

/// Decrypts the whole 16-byte blocks of the bytes (a shorter tail is
/// dropped) with the first 16 bytes of the secret as key. None when there is
/// no whole block, the secret is shorter than 16 bytes or the chain value is
/// not 16 bytes long.
std::optional<std::string> AesCbcDecryptText(std::string_view bytes, std::string_view secret,
                                             std::string_view chainValue);

/// The whole decryption of a cipher text: none when it cannot be decrypted or
/// the plain bytes are not UTF-8 text (a wrong secret gives such bytes), so a
/// caller keeps the value it had. The plain text is cut at its first zero
/// byte and its padding dropped (last byte n of 1..127, at most the length).
std::optional<std::wstring> DecryptSecretText(const std::wstring& cipherText,
                                              std::string_view secret, std::string_view chainValue);
