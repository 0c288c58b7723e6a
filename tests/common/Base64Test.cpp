/*
 * Checks the Base64 functions and the CBase64 object against fixed vectors and against each other.
 * Encoding takes bytes with a signed length and gives wide text; decoding takes narrow text and
 * gives bytes, so the round trip narrows the text in between. The decoder accepts damaged input
 * and returns what it can, and the last test bounds the size of that result. CBase64 keeps the
 * text and bytes of its latest call, so results are read before the next call.
 */
#include "common/Base64.h"

#include "tests/support/MangledInput.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

TEST(Base64Test, EncodesKnownVectorsOnOneLine)
{
    struct Case {
        const char* note;
        std::string bytes;
        std::wstring text;
    };
    const std::vector<Case> cases = {
        {"one byte", "a", L"YQ=="},
        {"two bytes", "ab", L"YWI="},
        {"three bytes", "abc", L"YWJj"},
        {"all bits set", "\xFF\xFF\xFF", L"////"},
        {"zero bytes inside", "a\0b"s, L"YQBi"},
        {"rfc 4648 vector", "foobar", L"Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(Base64EncodeToString(c.bytes.data(), static_cast<long long>(c.bytes.size())),
                  c.text);
    }
    // 100 bytes make 34 groups of three, the last one padded, and 34 * 4 = 136 characters. An
    // encoder that wrapped its lines would give a longer text.
    std::string hundred(100, 'x');
    std::wstring line = Base64EncodeToString(hundred.data(), 100);
    EXPECT_EQ(line.size(), 136u);
    EXPECT_EQ(line.find_first_of(L"\r\n"), std::wstring::npos);
}

TEST(Base64Test, EncodeLengthZeroTakesTheTextUpToItsTerminator)
{
    // A length of zero or less means the text is measured by its terminator. The null check comes
    // before the length, so null with length 5 still gives empty text.
    EXPECT_EQ(Base64EncodeToString("abc", 0), L"YWJj");
    EXPECT_EQ(Base64EncodeToString("abc", -1), L"YWJj");
    EXPECT_EQ(Base64EncodeToString("", 0), L"");
    EXPECT_EQ(Base64EncodeToString(nullptr, 5), L"");
}

TEST(Base64Test, DecodesLeniently)
{
    struct Case {
        const char* note;
        const char* text;
        std::string bytes;
    };
    // Two worked cases: in "//8*" the values are 63, 63, 60 and, for the star read as plus, 62,
    // which pack to FF FF 3E, and 3E is '>'. In "\xD9Q==" dropping the top bit turns D9 into 59,
    // the letter Y, so it decodes like "YQ==".
    const std::vector<Case> cases = {
        {"padded single byte", "YQ==", "a"},
        {"line break inside", "YW\r\nJj", "abc"},
        {"blanks and tabs skipped", " Y W\tJ j ", "abc"},
        {"empty", "", ""},
        {"missing padding, three characters", "YWI", "ab"},
        {"missing padding, two characters", "YQ", "a"},
        {"single left-over character", "YWJjY", "abc"},
        {"padding in a short group", "YWI=", "ab"},
        {"unknown character counts as plus", "//8*", "\xFF\xFF>"},
        {"top bit set on an alphabet character", "\xD9Q==", "a"},
        {"padding only: two count as padding", "====", "\0"s},
        {"padding early in a group is zero", "=AAA", "\0\0\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(Base64DecodeToBytes(c.text), c.bytes);
    }
    EXPECT_EQ(Base64DecodeToBytes(static_cast<const char*>(nullptr)), "");
}

TEST(Base64Test, RoundTripsEveryLengthAndByte)
{
    std::mt19937 random(1234);
    // Lengths 0 to 63 reach each remainder modulo three many times, and so each form of padding.
    for (size_t length = 0; length < 64; ++length) {
        SCOPED_TRACE(length);
        std::string bytes(length, '\0');
        for (auto& b : bytes)
            b = static_cast<char>(random());
        std::wstring text = Base64EncodeToString(bytes.data(), static_cast<long long>(length));
        // Copying each wide character into a char loses nothing, because Base64 text is plain
        // ASCII.
        std::string narrow(text.begin(), text.end());
        EXPECT_EQ(narrow.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(Base64DecodeToBytes(narrow), bytes);
    }
}

TEST(Base64Test, TextDecodersCutAtTheFirstZeroByte)
{
    // "ab\0cd"
    EXPECT_EQ(Base64DecodeToStringA("YWIAY2Q="), "ab");
    // The bytes decoder keeps all five bytes; only the text form stops at the zero.
    EXPECT_EQ(Base64DecodeToBytes("YWIAY2Q="), "ab\0cd"s);
    EXPECT_EQ(Base64DecodeToStringA(nullptr), "");
}

TEST(Base64Test, StoredTextsUseTheAnsiCodePage)
{
    // D6 D0 is the GBK form of U+4E2D.
    EXPECT_EQ(Base64DecodeToString("1tA="), L"\x4E2D");
    EXPECT_EQ(Base64DecodeWideText(L"1tA="), "\xD6\xD0");
    EXPECT_EQ(Base64DecodeToString(nullptr), L"");
    EXPECT_EQ(Base64DecodeWideText(nullptr), "");
}

TEST(Base64Test, ObjectKeepsInputAndFilteredText)
{
    CBase64 base64;
    base64.Encode("ab");
    EXPECT_STREQ(base64.Text(), "YWI=");
    EXPECT_EQ(base64.TextLength(), 4u);
    EXPECT_EQ(base64.DataLength(), 2u);
    base64.Decode("YW\nJj");
    EXPECT_STREQ(base64.Text(), "YWJj");
    EXPECT_EQ(base64.TextLength(), 4u);
    ASSERT_EQ(base64.DataLength(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(base64.Data()), 3), "abc");
    // A shorter second call leaves nothing of the first behind.
    base64.Encode("a");
    EXPECT_STREQ(base64.Text(), "YQ==");
    base64.Decode(nullptr);
    EXPECT_EQ(base64.DataLength(), 0u);
    EXPECT_STREQ(base64.Text(), "");
}

TEST(Base64Test, MangledInputDecodesWithinBounds)
{
    const std::string sample = "YWJjZGVm\r\nZ2hp amts==bW5v";
    daxtest::ForEachMangledCopy(sample, "=\n \x07\xC1*-_\0", 500, 3, [](const std::string& text) {
        std::string bytes = Base64DecodeToBytes(text);
        // Four characters give at most three bytes, and a left-over group of up to three
        // characters adds at most two: 7 characters allow 7 / 4 * 3 + 2 = 5.
        ASSERT_LE(bytes.size(), text.size() / 4 * 3 + 2);
        CBase64 base64;
        base64.Decode(text.data(), text.size());
        ASSERT_EQ(base64.DataLength(), bytes.size());
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(base64.Data()), base64.DataLength()),
                  bytes);
    });
}
