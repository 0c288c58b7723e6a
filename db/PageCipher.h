#pragma once

// The AES-128-CBC page cipher of the program's database files (the wxSQLite3
// "aes128cbc" scheme without HMAC). A passphrase yields one 16-byte key;
// every page is one CBC message under a key and an IV derived from its page
// number. Page 1 is written in the current layout (its header bytes 16-23 in
// the clear) and read in either layout. Nothing is stored beside the data, so
// file size equals plaintext size.
//
// A PageCipher is immutable once built and may be shared between threads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using CipherBlock = std::array<uint8_t, 16>;

/// The 32-byte passphrase block U: the passphrase, truncated to 32 bytes,
/// padded with the fixed padding string.
std::array<uint8_t, 32> PadPassphrase(std::string_view passphrase);
/// The 16-byte file key K of a passphrase.
CipherBlock DeriveFileKey(std::string_view passphrase);
/// RC4 over data in place with a fresh state and no discarded keystream.
void Rc4Crypt(const uint8_t* key, size_t keyLength, uint8_t* data, size_t length);

class PageCipher {
public:
    explicit PageCipher(std::string_view passphrase);

    CipherBlock PageKey(uint32_t pageNo) const;
    static CipherBlock PageIv(uint32_t pageNo);

    /// Encrypts `length` bytes (a multiple of 16, at least 32 for page 1) of
    /// page `pageNo` from `in` to `out`; page 1 gets the current layout.
    bool EncryptPage(uint32_t pageNo, const uint8_t* in, uint8_t* out, size_t length) const;
    /// Decrypts a page or a prefix of one (length a multiple of 16) in
    /// place. Page 1 is read in whichever layout it was written.
    bool DecryptPage(uint32_t pageNo, uint8_t* data, size_t length) const;

private:
    CipherBlock m_key;
};
