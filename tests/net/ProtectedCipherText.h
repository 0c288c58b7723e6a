#pragma once

// Protected field values made the way the platform makes them, with OpenSSL
// alone: AES-128-CBC with PKCS#7 padding, then standard Base64.

#include <openssl/evp.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace daxtest {

inline constexpr const char* kTestChainValue = "9381746529837465";

/// Encrypts the bytes under the first 16 bytes of the key; padding adds a
/// PKCS#7 tail, without it the length must be whole blocks.
inline std::string AesCbcEncrypt(const std::string& plain, const std::string& key,
                                 const std::string& iv = kTestChainValue, bool padding = true)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> out(plain.size() + 32);
    int written = 0;
    int tail = 0;
    const bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr,
                                       reinterpret_cast<const unsigned char*>(key.data()),
                                       reinterpret_cast<const unsigned char*>(iv.data())) == 1 &&
                    EVP_CIPHER_CTX_set_padding(ctx, padding ? 1 : 0) == 1 &&
                    EVP_EncryptUpdate(ctx, out.data(), &written,
                                      reinterpret_cast<const unsigned char*>(plain.data()),
                                      static_cast<int>(plain.size())) == 1 &&
                    EVP_EncryptFinal_ex(ctx, out.data() + written, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        throw std::runtime_error("test encryption failed");
    return std::string(reinterpret_cast<const char*>(out.data()), written + tail);
}

inline std::string Base64Of(const std::string& bytes)
{
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    const int length =
        EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

/// The Base64 cipher text of a UTF-8 text, as wide text.
inline std::wstring CipherTextOf(const std::string& plain, const std::string& key)
{
    const std::string text = Base64Of(AesCbcEncrypt(plain, key));
    return std::wstring(text.begin(), text.end());
}

} // namespace daxtest
