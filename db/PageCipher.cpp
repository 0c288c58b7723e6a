#include "db/PageCipher.h"

#include "common/AesCbc.h"

#include <cstring>
#include <openssl/evp.h>
#include <openssl/md5.h>

namespace {

constexpr uint8_t kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                  0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                  0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
constexpr uint8_t kHeaderMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                      'o', 'r', 'm', 'a', 't', ' ', '3', 0};
constexpr int kRc4Rounds = 20;
constexpr int kExtraMd5Rounds = 50;

// Fetched once: OpenSSL 3 looks an algorithm up in its provider on every
// implicit use, which costs more than hashing the few bytes of a page key.
const EVP_MD* Md5Algorithm()
{
    static EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return md5;
}

CipherBlock Md5(const uint8_t* data, size_t length)
{
    CipherBlock digest;
    unsigned int size = 0;
    EVP_Digest(data, length, digest.data(), &size, Md5Algorithm(), nullptr);
    return digest;
}

CipherBlock Md5Repeated(const uint8_t* data, size_t length)
{
    CipherBlock digest = Md5(data, length);
    for (int i = 0; i < kExtraMd5Rounds; ++i)
        digest = Md5(digest.data(), digest.size());
    return digest;
}

void PutLe32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// One CBC message without padding; length is a multiple of 16.
bool AesCbc(bool encrypt, const CipherBlock& key, const CipherBlock& iv, const uint8_t* in,
            uint8_t* out, size_t length)
{
    return AesCbcCrypt(encrypt, key.data(), iv.data(), in, out, length);
}

// Bytes 16-23 of a page 1 in the current layout are the plaintext header
// fields: a page size of 512..65536 and the fixed payload fractions 64/32/32.
bool LooksLikeClearHeader(const uint8_t* s)
{
    const uint32_t pageSize =
        (static_cast<uint32_t>(s[0]) << 8) | (static_cast<uint32_t>(s[1]) << 16);
    const bool powerOfTwo =
        pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    return powerOfTwo && s[5] == 0x40 && s[6] == 0x20 && s[7] == 0x20;
}

} // namespace

std::array<uint8_t, 32> PadPassphrase(std::string_view passphrase)
{
    std::array<uint8_t, 32> padded{};
    const size_t used = std::min<size_t>(passphrase.size(), padded.size());
    std::memcpy(padded.data(), passphrase.data(), used);
    std::memcpy(padded.data() + used, kPadding, padded.size() - used);
    return padded;
}

void Rc4Crypt(const uint8_t* key, size_t keyLength, uint8_t* data, size_t length)
{
    uint8_t state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<uint8_t>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % keyLength]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    for (size_t n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        data[n] ^= state[(state[i] + state[j]) & 0xFF];
    }
}

CipherBlock DeriveFileKey(std::string_view passphrase)
{
    const auto padded = PadPassphrase(passphrase);
    // The owner digest with an empty owner password: the padding hashed 51 times.
    const CipherBlock ownerDigest = Md5Repeated(kPadding, sizeof kPadding);

    std::array<uint8_t, 32> x = padded;
    for (int round = 0; round < kRc4Rounds; ++round) {
        CipherBlock roundKey = ownerDigest;
        for (auto& byte : roundKey)
            byte ^= static_cast<uint8_t>(round);
        Rc4Crypt(roundKey.data(), roundKey.size(), x.data(), x.size());
    }

    uint8_t joined[64];
    std::memcpy(joined, padded.data(), 32);
    std::memcpy(joined + 32, x.data(), 32);
    return Md5Repeated(joined, sizeof joined);
}

PageCipher::PageCipher(std::string_view passphrase) : m_key(DeriveFileKey(passphrase)) {}

CipherBlock PageCipher::PageKey(uint32_t pageNo) const
{
    uint8_t input[24];
    std::memcpy(input, m_key.data(), 16);
    PutLe32(input + 16, pageNo);
    std::memcpy(input + 20, "sAlT", 4);
    return Md5(input, sizeof input);
}

CipherBlock PageCipher::PageIv(uint32_t pageNo)
{
    constexpr uint64_t kMultiplier = 40692;
    constexpr uint64_t kModulus = 2147483399;
    uint8_t seed[16];
    uint64_t z = static_cast<uint64_t>(pageNo) + 1;
    for (int i = 0; i < 4; ++i) {
        z = (z * kMultiplier) % kModulus;
        PutLe32(seed + 4 * i, static_cast<uint32_t>(z));
    }
    return Md5(seed, sizeof seed);
}

bool PageCipher::EncryptPage(uint32_t pageNo, const uint8_t* in, uint8_t* out, size_t length) const
{
    if (length % 16 != 0)
        return false;
    const CipherBlock key = PageKey(pageNo);
    const CipherBlock iv = PageIv(pageNo);
    if (pageNo != 1)
        return AesCbc(true, key, iv, in, out, length);
    if (length < 32)
        return false;

    // Page 1: the first block alone, then a second chain from byte 16 with
    // the same IV; header bytes 16-23 stay in the clear so a reader learns
    // the page size, and the second chain's first 8 bytes take their place.
    uint8_t first[16];
    if (!AesCbc(true, key, iv, in, first, 16))
        return false;
    uint8_t clearFields[8];
    std::memcpy(clearFields, in + 16, 8);
    if (!AesCbc(true, key, iv, in + 16, out + 16, length - 16))
        return false;
    std::memcpy(out, first, 8);
    std::memcpy(out + 8, out + 16, 8);
    std::memcpy(out + 16, clearFields, 8);
    return true;
}

bool PageCipher::DecryptPage(uint32_t pageNo, uint8_t* data, size_t length) const
{
    if (length % 16 != 0)
        return false;
    const CipherBlock key = PageKey(pageNo);
    const CipherBlock iv = PageIv(pageNo);
    if (pageNo != 1 || length < 32 || !LooksLikeClearHeader(data + 16))
        return AesCbc(false, key, iv, data, data, length);

    uint8_t clearFields[8];
    std::memcpy(clearFields, data + 16, 8);
    std::memcpy(data + 16, data + 8, 8);
    if (!AesCbc(false, key, iv, data + 16, data + 16, length - 16))
        return false;
    // Under a wrong key (or on a plaintext file) the check fails; a header
    // without its magic makes SQLite reject the file as not a database.
    if (std::memcmp(data + 16, clearFields, 8) == 0)
        std::memcpy(data, kHeaderMagic, 16);
    else
        std::memset(data, 0, 16);
    return true;
}
