/*
 * Checks page encryption against fixed vectors, from key derivation through page keys and IVs to
 * RC4, and then against whole pages of two reference files. Tests that need the fixture's key
 * share one cipher, while the files are read afresh in each test and changed only in memory. Byte
 * results are mostly compared as lowercase hex, so a mismatch prints readably.
 */
#include "db/PageCipher.h"

#include "tests/db/DbTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

std::string Hex(const uint8_t* data, size_t length)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        // High half first, so the byte 0x29 gives "29".
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

template <size_t N> std::string Hex(const std::array<uint8_t, N>& data)
{
    return Hex(data.data(), N);
}

const PageCipher& FixtureCipher()
{
    // Built on first use and handed out as const, so the tests can run in any order.
    static const PageCipher cipher(daxtest::kFixturePassphrase);
    return cipher;
}

} // namespace

TEST(PageCipherTest, KeyDerivationMatchesTheFormatVectors)
{
    EXPECT_EQ(Hex(PadPassphrase(daxtest::kFixturePassphrase)),
              "546573744b65792d303132333435363738396162636465666768696a28bf4e5e");
    EXPECT_EQ(Hex(DeriveFileKey(daxtest::kFixturePassphrase)), "29c725aff9d4ff23b456745a34c967fa");
}

TEST(PageCipherTest, PageKeysAndIvsMatchTheFormatVectors)
{
    struct Row {
        uint32_t page;
        const char* key;
        const char* iv;
    };
    const Row rows[] = {
        {1, "6253849cd777054ad9d0c5f35026738f", "20d7420f9c37a35dca6fe92a1c6999a9"},
        {2, "21f744b2e8a3ef13d57674304e7d72b1", "b2547aac5270eef583e1d267a725d988"},
        {3, "ff949c9ad8bfd05e3131bada0b8604db", "a58ce66f7d76cb8ce976ddb2557499de"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        EXPECT_EQ(Hex(FixtureCipher().PageKey(row.page)), row.key);
        // The IV takes the page number only, so no passphrase enters into it.
        EXPECT_EQ(Hex(PageCipher::PageIv(row.page)), row.iv);
    }
}

TEST(PageCipherTest, PassphrasesBeyond32BytesAreTruncated)
{
    const std::string base(32, 'k');
    EXPECT_EQ(DeriveFileKey(base), DeriveFileKey(base + "ignored tail"));
    // The 32nd byte still counts: dropping it must change the key.
    EXPECT_NE(DeriveFileKey(base), DeriveFileKey(base.substr(0, 31)));
}

TEST(PageCipherTest, Rc4MatchesTheClassicVector)
{
    // Key "Key", plaintext "Plaintext" -> bbf316e8d940af0ad3.
    uint8_t data[] = {'P', 'l', 'a', 'i', 'n', 't', 'e', 'x', 't'};
    const uint8_t key[] = {'K', 'e', 'y'};
    // Works in place. The key array has no terminating zero, so sizeof gives its 3 bytes.
    Rc4Crypt(key, sizeof key, data, sizeof data);
    EXPECT_EQ(Hex(data, sizeof data), "bbf316e8d940af0ad3");
}

// Every page of both reference files decrypts to a valid database page and,
// re-encrypted, gives the current-layout file byte for byte.
TEST(PageCipherTest, ReferenceFilesDecryptAndReencryptIdentically)
{
    const auto current = daxtest::ReadBytes(daxtest::FixturePath("aes128cbc-legacy0.db"));
    const auto legacy = daxtest::ReadBytes(daxtest::FixturePath("aes128cbc-legacy1.db"));
    // Three pages of 4096 bytes. A shorter file must stop the test here, or the iterators below
    // would run past its end.
    ASSERT_EQ(current.size(), 12288u);
    ASSERT_EQ(legacy.size(), 12288u);
    EXPECT_EQ(Hex(current.data(), 8), "48a089c6046a8c41");
    EXPECT_EQ(Hex(legacy.data(), 8), "48a089c6046a8c41");

    constexpr size_t kPage = 4096;
    for (const auto* file : {&current, &legacy}) {
        for (uint32_t page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            // Pages count from 1, so page 2 is bytes 4096 to 8191. Decryption overwrites its
            // buffer, hence the copy.
            std::vector<uint8_t> plain(file->begin() + (page - 1) * kPage,
                                       file->begin() + page * kPage);
            ASSERT_TRUE(FixtureCipher().DecryptPage(page, plain.data(), kPage));
            if (page == 1) {
                // The 16 bytes are 15 characters and the literal's terminating zero, which the
                // SQLite header also holds.
                EXPECT_EQ(std::memcmp(plain.data(), "SQLite format 3", 16), 0);
                EXPECT_EQ(plain[16], 0x10); // page size 4096
                EXPECT_EQ(plain[20], 0);    // no reserved bytes
            }
            std::vector<uint8_t> again(kPage);
            ASSERT_TRUE(FixtureCipher().EncryptPage(page, plain.data(), again.data(), kPage));
            EXPECT_TRUE(
                std::equal(again.begin(), again.end(), current.begin() + (page - 1) * kPage));
        }
    }
}

TEST(PageCipherTest, PageOnePrefixDecryptsInBothLayouts)
{
    for (const char* name : {"aes128cbc-legacy0.db", "aes128cbc-legacy1.db"}) {
        SCOPED_TRACE(name);
        auto head = daxtest::ReadBytes(daxtest::FixturePath(name));
        // Seven AES blocks of 16 bytes. CBC decryption of a block needs nothing that follows it,
        // so a prefix is enough.
        head.resize(112);
        ASSERT_TRUE(FixtureCipher().DecryptPage(1, head.data(), head.size()));
        EXPECT_EQ(std::memcmp(head.data(), "SQLite format 3", 16), 0);
        // SQLite requires 64 at this offset, which shows that the bytes after the magic are right
        // too.
        EXPECT_EQ(head[21], 64);
    }
}

TEST(PageCipherTest, WrongKeyLeavesNoHeaderMagic)
{
    auto page = daxtest::ReadBytes(daxtest::FixturePath("aes128cbc-legacy0.db"));
    page.resize(4096);
    // A wrong key still returns true: success does not prove the key, only the decrypted header
    // can tell.
    ASSERT_TRUE(PageCipher("another key").DecryptPage(1, page.data(), page.size()));
    EXPECT_NE(std::memcmp(page.data(), "SQLite format 3", 16), 0);
}
