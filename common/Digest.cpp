/*
 * Wraps OpenSSL's digest calls. The string and file helpers feed an Md5Context, call Final and
 * only then turn m_digest into hex, while HmacSha256 works in one call and keeps no state.
 */
#include "common/Digest.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <openssl/hmac.h>

Md5Context::Md5Context() : m_ctx(EVP_MD_CTX_new())
{
    EVP_DigestInit_ex(m_ctx, EVP_md5(), nullptr);
}

Md5Context::~Md5Context()
{
    EVP_MD_CTX_free(m_ctx);
}

void Md5Context::Update(const void* bytes, size_t count)
{
    if (bytes && count > 0)
        EVP_DigestUpdate(m_ctx, bytes, count);
}

// A finished OpenSSL context takes no more data until it is initialised again, which happens here
// at once; m_digest keeps the result until the next Final.
void Md5Context::Final()
{
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_ctx, m_digest, &length);
    EVP_DigestInit_ex(m_ctx, EVP_md5(), nullptr);
}

std::string Md5DigestToHex(const unsigned char* digest)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(32, '0');
    for (int i = 0; i < 16; ++i) {
        // The high half comes first: the byte 0x0A becomes 0a.
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return hex;
}

std::string Md5HexOfString(const char* text)
{
    // Null gives an empty string, but an empty text still gives 32 digits, the MD5 of no bytes.
    if (!text)
        return {};
    Md5Context md5;
    md5.Update(text, std::strlen(text));
    md5.Final();
    return Md5DigestToHex(md5.m_digest);
}

std::string Md5HexOfFile(const char* path)
{
    if (!path)
        return {};
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file)
        return {};
    Md5Context md5;
    unsigned char buffer[65536];
    size_t got;
    // A read error ends the input early, as end of file does.
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        md5.Update(buffer, got);
    md5.Final();
    return Md5DigestToHex(md5.m_digest);
}

void HmacSha256(unsigned char* output, const void* message, long long messageLength,
                const void* key, long long keyLength)
{
    static const unsigned char kEmpty = 0;
    // The zero length goes with a non-null pointer, so OpenSSL is given an empty key rather than a
    // missing one.
    if (!key || keyLength <= 0) {
        key = &kEmpty;
        keyLength = 0;
    }
    if (!message || messageLength <= 0) {
        message = &kEmpty;
        messageLength = 0;
    }
    // Hashing a long key here is what HMAC does itself; doing it first keeps
    // the length within HMAC's int parameter for any key.
    unsigned char keyDigest[32];
    // 64 bytes is the SHA-256 block size: a key of 64 goes in as it is, one of 65 becomes its
    // 32-byte digest.
    if (keyLength > 64) {
        EVP_Digest(key, static_cast<size_t>(keyLength), keyDigest, nullptr, EVP_sha256(), nullptr);
        key = keyDigest;
        keyLength = sizeof keyDigest;
    }
    unsigned int length = 32;
    HMAC(EVP_sha256(), key, static_cast<int>(keyLength), static_cast<const unsigned char*>(message),
         static_cast<size_t>(messageLength), output, &length);
}
