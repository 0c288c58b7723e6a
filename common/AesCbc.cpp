#include "common/AesCbc.h"

#include <memory>
#include <openssl/evp.h>

namespace {

// Fetched once: OpenSSL 3 looks an algorithm up in its provider on every
// implicit use, which costs more than the few blocks of a page or a field.
const EVP_CIPHER* AesAlgorithm()
{
    static EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    return aes;
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

} // namespace

bool AesCbcCrypt(bool encrypt, const uint8_t* key, const uint8_t* iv, const uint8_t* in,
                 uint8_t* out, size_t length)
{
    if (length == 0)
        return true;
    if (length % kAesBlockSize != 0)
        return false;
    // One context per thread, re-initialised for every message.
    thread_local std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || !AesAlgorithm() ||
        EVP_CipherInit_ex2(ctx.get(), AesAlgorithm(), key, iv, encrypt ? 1 : 0, nullptr) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    int written = 0;
    return EVP_CipherUpdate(ctx.get(), out, &written, in, static_cast<int>(length)) == 1 &&
           static_cast<size_t>(written) == length;
}
