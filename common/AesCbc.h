#pragma once

// AES-128 in CBC mode without padding through OpenSSL: the page cipher of the
// databases and the platform's protected buyer fields share it. Any thread;
// each thread keeps its own cipher context.

#include <cstddef>
#include <cstdint>

inline constexpr size_t kAesBlockSize = 16;

/// Encrypts or decrypts one CBC message of length bytes (a multiple of 16)
/// under a 16-byte key and chain value; in and out may be the same buffer.
/// False when OpenSSL refuses or the length is not whole blocks; an empty
/// message succeeds at once.
bool AesCbcCrypt(bool encrypt, const uint8_t* key, const uint8_t* iv, const uint8_t* in,
                 uint8_t* out, size_t length);
