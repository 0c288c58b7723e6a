#pragma once

// MD5 (RFC 1321) and HMAC-SHA256 (RFC 2104 over FIPS 180-4) in the forms the
// request signer, the settings check of the executable and the platform
// answers use. Backed by OpenSSL. Any thread; no shared state.

#include <cstddef>
#include <string>

/// Streaming MD5: Update any number of times, then Final writes m_digest and
/// starts a fresh digest, so the context can be used again.
class Md5Context {
public:
    Md5Context();
    ~Md5Context();
    Md5Context(const Md5Context&) = delete;
    Md5Context& operator=(const Md5Context&) = delete;

    void Update(const void* bytes, size_t count);
    void Final();

    unsigned char m_digest[16] = {};

private:
    struct evp_md_ctx_st* m_ctx;
};

/// 32 lower-case hexadecimal digits of a 16-byte digest.
std::string Md5DigestToHex(const unsigned char* digest);
/// MD5 of the bytes of a zero-terminated text; empty for null.
std::string Md5HexOfString(const char* text);
/// MD5 of a file's bytes; empty when the file cannot be opened.
std::string Md5HexOfFile(const char* path);

/// Writes the 32-byte HMAC-SHA256 of the message under the key into output.
/// A key length of 0 or less counts as an empty key, and so does a message
/// length for the message; a key longer than 64 bytes is first hashed.
void HmacSha256(unsigned char* output, const void* message, long long messageLength,
                const void* key, long long keyLength);
