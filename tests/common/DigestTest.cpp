/*
 * Checks MD5 over strings, streams and files and HMAC-SHA256 over messages with keys, mostly
 * against published vectors. Md5Context collects data through Update, puts the result into
 * m_digest on Final and can then take the next message. File digests are compared with a context
 * fed the same bytes in one piece.
 */
#include "common/Digest.h"

#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <string>
#include <vector>

namespace {

// Writes the high four bits of each byte first, so 0x0B gives "0b" with its leading zero. The
// bytes are unsigned, which keeps the shift and the table index within 0 to 15.
std::string HexOf(const unsigned char* bytes, size_t count)
{
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        hex += kHex[bytes[i] >> 4];
        hex += kHex[bytes[i] & 0xF];
    }
    return hex;
}

std::string Hmac(const std::string& message, const std::string& key)
{
    // A SHA-256 result has 32 bytes, and HmacSha256 writes them into the caller's array.
    unsigned char mac[32];
    HmacSha256(mac, message.data(), static_cast<long long>(message.size()), key.data(),
               static_cast<long long>(key.size()));
    return HexOf(mac, 32);
}

} // namespace

TEST(DigestTest, Md5OfStringsMatchesRfc1321)
{
    EXPECT_EQ(Md5HexOfString(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5HexOfString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5HexOfString("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    // Null gives an empty text, which differs from the digest of the empty string above.
    EXPECT_EQ(Md5HexOfString(nullptr), "");
}

TEST(DigestTest, Md5ContextStreamsAndRestartsAfterFinal)
{
    Md5Context md5;
    md5.Update("mess", 4);
    md5.Update("age digest", 10);
    md5.Final();
    EXPECT_EQ(Md5DigestToHex(md5.m_digest), "f96b697d7cb7938d525a2f31aaf161d0");
    // No reset is called in between: had the first message left any state behind, this digest
    // would not be that of "abc" alone.
    md5.Update("abc", 3);
    md5.Final();
    EXPECT_EQ(Md5DigestToHex(md5.m_digest), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(DigestTest, Md5OfFile)
{
    auto dir = daxtest::MakeTempDir("md5");
    auto path = (dir / "data.bin").string();
    // Longer than one read, with zero bytes.
    std::string block(100000, '\0');
    // 7 shares no factor with 256, so the low byte runs through all 256 values before it repeats.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 7);
    // The temporary stream closes at the end of the statement, so the data has reached the file
    // before it is read back.
    std::ofstream(path, std::ios::binary) << block;
    Md5Context expected;
    expected.Update(block.data(), block.size());
    expected.Final();
    EXPECT_EQ(Md5HexOfFile(path.c_str()), Md5DigestToHex(expected.m_digest));
    auto empty = (dir / "empty").string();
    std::ofstream(empty).close();
    EXPECT_EQ(Md5HexOfFile(empty.c_str()), "d41d8cd98f00b204e9800998ecf8427e");
    // A file that cannot be read gives empty text, so callers can tell it from an empty file,
    // which has a digest.
    EXPECT_EQ(Md5HexOfFile((dir / "missing").string().c_str()), "");
    EXPECT_EQ(Md5HexOfFile(nullptr), "");
    std::filesystem::remove_all(dir);
}

TEST(DigestTest, HmacSha256MatchesRfc4231)
{
    struct Case {
        const char* note;
        std::string key;
        std::string message;
        std::string mac;
    };
    const std::vector<Case> cases = {
        {"test case 1", std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"test case 2", "Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"test case 6, 131-byte key", std::string(131, '\xaa'),
         "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(Hmac(c.message, c.key), c.mac);
    }
}

TEST(DigestTest, HmacLongKeyEqualsItsDigestAndEmptyKeysAgree)
{
    const std::string key(100, 'k');
    unsigned char keyDigest[32];
    // HMAC replaces a key longer than the 64-byte block by its SHA-256 digest. The 100-byte key
    // and its 32-byte digest must therefore give the same result.
    EVP_Digest(key.data(), key.size(), keyDigest, nullptr, EVP_sha256(), nullptr);
    EXPECT_EQ(Hmac("payload", key),
              Hmac("payload", std::string(reinterpret_cast<char*>(keyDigest), 32)));

    const std::string emptyMac = "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad";
    unsigned char mac[32];
    HmacSha256(mac, "", 0, "", 0);
    EXPECT_EQ(HexOf(mac, 32), emptyMac);
    // Negative lengths count as zero: the null message is not read and "key" acts as an empty key,
    // hence the same result as above.
    HmacSha256(mac, nullptr, -5, "key", -1);
    EXPECT_EQ(HexOf(mac, 32), emptyMac);
}
