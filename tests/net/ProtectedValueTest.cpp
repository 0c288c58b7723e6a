/*
 * Checks how protected field values are turned back into text, from the inner steps outwards:
 * Base64, AES-CBC blocks, padding, the frame around the cipher text, and the cache of secrets.
 * DecryptProtectedValue reads the version from the frame and gets the secret for nick and version
 * through a SecretCache, which asks the provider when it has no answer of its own. The provider
 * here is a counting fake, so the tests can tell a cached answer from a fetch. Cipher texts are
 * made with OpenSSL directly, independently of the code under test. The last test covers loading
 * the chain value from an ini file.
 */
#include "net/ProtectedValue.h"

#include "net/ApiResult.h"
#include "net/ProtectedFieldSettings.h"
#include "net/SecretCache.h"
#include "net/SecretText.h"
#include "net/SecurityClient.h"
#include "platform/PrivateProfile.h"
#include "tests/net/ProtectedCipherText.h"
#include "tests/support/MangledInput.h"
#include "tests/support/TestData.h"

#include <atomic>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>

using daxtest::AesCbcEncrypt;
using daxtest::Base64Of;
using daxtest::CipherTextOf;
using daxtest::kTestChainValue;

namespace {

const std::string kSecret5 = "0123456789abcdefTAIL"; // longer than a key: first 16 bytes used
const std::string kSecret7 = "fedcba9876543210";

// Secrets by (nick, version); every call is counted. A missing key fails.
class FakeSecrets : public CSecurityClient {
public:
    // Not guarded by a lock, so it has to be filled before another thread may fetch.
    std::map<std::pair<std::wstring, int>, std::string> secrets;
    // Atomic because the concurrent test fetches on threads of its own while the test thread reads
    // the count.
    std::atomic<int> calls{0};

    ApiResult GetSecret(const std::wstring& nick, int version, ManualResetEvent*,
                        SecretRecord& record) override
    {
        // Counted before the lookup, so failed fetches count too; the test of remembered failures
        // relies on that.
        ++calls;
        const auto found = secrets.find({nick, version});
        if (found == secrets.end())
            return kApiCallLimit;
        record.nick = nick;
        record.secretVersion = version;
        record.secret = found->second;
        return kApiOk;
    }
};

// GoogleTest builds a new fixture for each test, so every test starts with an empty cache and a
// call count of zero.
class ProtectedValue : public testing::Test {
protected:
    void SetUp() override
    {
        provider.secrets[{L"shop", 5}] = kSecret5;
        provider.secrets[{L"shop", 7}] = kSecret7;
        // The empty nick has another secret under the same version 5 as "shop", so mixing up the
        // two nicks would show as a wrong result.
        provider.secrets[{L"", 5}] = kSecret7;
        // Ten bytes, fewer than the 16 of an AES-128 key.
        provider.secrets[{L"short", 5}] = "0123456789";
    }
    std::wstring Decrypt(const std::wstring& value, const std::wstring& nick = L"shop")
    {
        return DecryptProtectedValue(value, nick, cache, provider, kTestChainValue);
    }

    FakeSecrets provider;
    SecretCache cache;
};

} // namespace

TEST(ProtectedBase64, OwnRuleStopsAtTheFirstStranger)
{
    // A character carries 6 bits. A last group of two has 12 bits, enough for one byte; three have
    // 18, enough for two; a single one has 6 and gives nothing. "TW Fu" stops at the blank with
    // the group "TW", hence "M".
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TWFuTQ", "ManM"},   // a last group of two gives one byte
        {"TWFuTWE", "ManMa"}, // of three, two
        {"TWFuT", "Man"},     // of one, none
        {"TWFu*TWFu", "Man"}, // a stranger ends the text
        {"TW Fu", "M"},       // so does a blank (the lenient decoder skips it)
        {"TWFu=TWFu", "Man"}, // and "="
        {"", ""},
        {"+/+/", "\xfb\xff\xbf"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DecodeProtectedBase64(row.text), row.bytes);
    }
}

TEST(ProtectedCipher, DecryptsWholeBlocksOnly)
{
    const std::string plain(32, 'x');
    // Padding is off, so the 32 plain bytes give exactly two cipher blocks and the lengths below
    // can be cut precisely.
    const std::string cipher = AesCbcEncrypt(plain, kSecret7, kTestChainValue, false);
    // Five stray bytes after two blocks are dropped, not decrypted.
    EXPECT_EQ(AesCbcDecryptText(cipher + "12345", kSecret7, kTestChainValue), plain);
    // Twenty bytes hold one whole block, and the other four are dropped. In CBC a block depends
    // only on the ones before it, so the first still decrypts correctly.
    EXPECT_EQ(AesCbcDecryptText(cipher.substr(0, 20), kSecret7, kTestChainValue),
              plain.substr(0, 16));
    // Without a single whole block the result is no value at all, not an empty text.
    EXPECT_FALSE(AesCbcDecryptText(cipher.substr(0, 15), kSecret7, kTestChainValue));
    // A secret shorter than a key is no secret.
    EXPECT_FALSE(AesCbcDecryptText(cipher, kSecret7.substr(0, 15), kTestChainValue));
    // The chain value must fill a 16-byte block; a shorter one gives no text either.
    EXPECT_FALSE(AesCbcDecryptText(cipher, kSecret7, "short"));
}

TEST(ProtectedCipher, PlainTextEndsAtZeroAndDropsItsPadding)
{
    // The text is cut at the first zero byte; then its last byte n, if from 1 to 127 and not above
    // the remaining length, removes n bytes. "ab\x01" has length 3 and n = 1, leaving "ab";
    // "a\x05" has length 2 and n = 5, so nothing is removed. What is left must be valid UTF-8.
    const struct {
        const char* note;
        std::string plain; // encrypted as it is, whole blocks
        // An empty optional means that the bytes are no text, which differs from the empty text
        // expected when the first byte is zero.
        std::optional<std::wstring> text;
    } cases[] = {
        {"PKCS#7 tail", std::string("hello") + std::string(11, '\x0b'), L"hello"},
        {"a whole padding block", std::string(16, 'a') + std::string(16, '\x10'),
         std::wstring(16, L'a')},
        {"zero fill: last byte 'o' is above the length",
         std::string("hello") + std::string(11, '\0'), L"hello"},
        {"last byte 1 after the zero cut", std::string("ab\x01") + std::string(13, '\0'), L"ab"},
        {"last byte greater than the length stays", std::string("a\x05") + std::string(14, '\0'),
         L"a\x05"},
        {"127 is the largest padding", "a" + std::string(127, '\x7f'), L"a"},
        {"128 is no padding: the byte stays and is not text", std::string(143, 'a') + "\x80",
         std::nullopt},
        {"zero first: empty text", std::string(16, '\0'), L""},
        {"UTF-8 text", std::string("\xe5\xbc\xa0\xe4\xb8\x89") + std::string(10, '\x0a'), L"张三"},
        {"not UTF-8: none", std::string("\xff\xfe\xfd") + std::string(13, '\x0d'), std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // The rows carry their own tails, so OpenSSL must not add padding; each plain text is
        // therefore a multiple of 16 bytes long.
        const std::string cipher =
            Base64Of(AesCbcEncrypt(row.plain, kSecret7, kTestChainValue, false));
        EXPECT_EQ(DecryptSecretText(std::wstring(cipher.begin(), cipher.end()), kSecret7,
                                    kTestChainValue),
                  row.text);
    }
}

TEST_F(ProtectedValue, EveryShapeOfTheFrame)
{
    const std::wstring c5 = CipherTextOf("\xe5\xbc\xa0\xe4\xb8\x89", kSecret5); // 张三
    const std::wstring c7 = CipherTextOf("13800138000", kSecret7);
    // A frame opens and closes with the same separator. With "$" the pieces are plain, cipher and
    // version; with "~" or U+0001 they are cipher and version, or cipher, plain and version when
    // the end is doubled. Whatever fails, be it frame, version, secret or text, the whole value
    // comes back unchanged. The U+0001 literals are split because a hex escape takes in all hex
    // digits after it: "\x017" would be the one character U+0017.
    const struct {
        const char* note;
        std::wstring value;
        std::wstring result;
    } cases[] = {
        {"$ plain, cipher, version", L"$plain$" + c5 + L"$5$", L"plain张三"},
        {"$ doubled end drops the plain part", L"$plain$" + c5 + L"$5$$", L"张三"},
        {"~ cipher, version", L"~" + c7 + L"~7~", L"13800138000"},
        {"~ negative version uses its absolute value", L"~" + c7 + L"~-7~", L"13800138000"},
        {"U+0001 cipher, version",
         L"\x01" + c7 +
             L"\x01"
             L"7\x01",
         L"13800138000"},
        {"~ doubled end: cipher, plain, version", L"~" + c5 + L"~plain~5~~", L"张三"},
        {"U+0001 doubled end",
         L"\x01" + c5 +
             L"\x01plain\x01"
             L"5\x01\x01",
         L"张三"},
        {"version with a letter", L"~" + c7 + L"~1a~", L"~" + c7 + L"~1a~"},
        {"version of a lone minus", L"~" + c7 + L"~-~", L"~" + c7 + L"~-~"},
        {"version beyond int", L"~" + c7 + L"~99999999999~", L"~" + c7 + L"~99999999999~"},
        {"$ with an empty first piece has two pieces", L"$$" + c5 + L"$5$", L"$$" + c5 + L"$5$"},
        {"~ with three pieces and a single end", L"~a~" + c7 + L"~7~", L"~a~" + c7 + L"~7~"},
        {"$ with two pieces", L"$" + c5 + L"$5$", L"$" + c5 + L"$5$"},
        {"three characters", L"~a~", L"~a~"},
        {"first and last differ", L"~" + c7 + L"~7$", L"~" + c7 + L"~7$"},
        {"not a separator", L"#" + c7 + L"#7#", L"#" + c7 + L"#7#"},
        {"plain text", L"张三", L"张三"},
        {"no secret of that version", L"~" + c7 + L"~9~", L"~" + c7 + L"~9~"},
        {"wrong secret: not text", L"~" + c5 + L"~7~", L"~" + c5 + L"~7~"},
        {"invalid Base64 gives no whole block", L"~!!" + c7 + L"~7~", L"~!!" + c7 + L"~7~"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(Decrypt(row.value), row.result);
    }
}

TEST_F(ProtectedValue, ShortSecretLeavesTheValue)
{
    // Frame and version are fine and the provider has a secret for them; its length alone stops
    // the decryption.
    const std::wstring value = L"~" + CipherTextOf("x", kSecret7) + L"~5~";
    EXPECT_EQ(Decrypt(value, L"short"), value);
}

TEST_F(ProtectedValue, OneFetchPerNickAndVersion)
{
    const std::wstring c5 = CipherTextOf("a", kSecret5);
    const std::wstring c7 = CipherTextOf("b", kSecret7);
    EXPECT_EQ(Decrypt(L"~" + c5 + L"~5~"), L"a");
    // Version -5 is looked up as 5, so the secret cached by the line above answers and the count
    // stays at 1.
    EXPECT_EQ(Decrypt(L"~" + c5 + L"~-5~"), L"a");
    EXPECT_EQ(provider.calls, 1);
    EXPECT_EQ(Decrypt(L"~" + c7 + L"~7~"), L"b");
    EXPECT_EQ(provider.calls, 2);
    // Nicks match exactly: another case and the empty nick are other keys.
    EXPECT_EQ(Decrypt(L"~" + c7 + L"~5~", L""), L"b");
    EXPECT_EQ(provider.calls, 3);
    // The provider knows no "Shop", so this costs a fetch and leaves the value as it was. The
    // failure does not count as a secret: Find gives nothing for that key below.
    EXPECT_EQ(Decrypt(L"~" + c5 + L"~5~", L"Shop"), L"~" + c5 + L"~5~");
    EXPECT_EQ(provider.calls, 4);
    EXPECT_TRUE(cache.Find(L"shop", 5));
    EXPECT_TRUE(cache.Find(L"", 5));
    EXPECT_FALSE(cache.Find(L"Shop", 5));
    cache.Clear();
    EXPECT_FALSE(cache.Find(L"shop", 5));
}

TEST_F(ProtectedValue, MangledValuesComeBackWholeOrAsText)
{
    const std::wstring cipher = CipherTextOf("\xe5\xbc\xa0\xe4\xb8\x89 13800138000", kSecret5);
    const std::string sample = "$plain$" + std::string(cipher.begin(), cipher.end()) + "$5$";
    int decrypted = 0;
    daxtest::ForEachMangledCopy(sample, "$~\x01=+/-09aZ", 3000, 18u, [&](const std::string& text) {
        const std::wstring value(text.begin(), text.end());
        const std::wstring result = Decrypt(value);
        // Coming back unchanged is a correct outcome for a damaged value, so only changed results
        // are examined further.
        if (result == value)
            return;
        // Counted so that the test cannot pass merely because every copy was refused.
        ++decrypted;
        // Whatever decrypts is text: no replacement characters, no zero.
        EXPECT_EQ(result.find(L'\xfffd'), std::wstring::npos) << text;
        EXPECT_EQ(result.find(L'\0'), std::wstring::npos) << text;
    });
    EXPECT_GT(decrypted, 0); // some copies kept their frame
}

TEST(SecretCacheFailures, FailedFetchIsRememberedForAMinute)
{
    std::chrono::steady_clock::time_point now{};
    // The cache reads this variable through the reference, so adding to it moves the cache's time
    // without waiting.
    SecretCache cache([&] { return now; });
    FakeSecrets provider;
    const std::wstring value = L"~" + CipherTextOf("a", kSecret5) + L"~5~";
    // The provider has no secret yet: the first round fetches and fails, and the other two are
    // answered from the remembered failure.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DecryptProtectedValue(value, L"shop", cache, provider, kTestChainValue), value);
    EXPECT_EQ(provider.calls, 1);

    now += std::chrono::seconds(59);
    EXPECT_FALSE(cache.FindOrFetch(L"shop", 5, provider));
    EXPECT_EQ(provider.calls, 1);

    // The secret exists from here on, but it is found only once the failure has expired, at 59 + 1
    // = 60 seconds. The ask at 59 seconds did not extend that time.
    provider.secrets[{L"shop", 5}] = kSecret5;
    now += std::chrono::seconds(1);
    EXPECT_EQ(DecryptProtectedValue(value, L"shop", cache, provider, kTestChainValue), L"a");
    EXPECT_EQ(provider.calls, 2);
}

TEST(SecretCacheFailures, ConcurrentAsksShareOneFetch)
{
    // The provider blocks until released, so the second thread arrives while
    // the first one fetches.
    class SlowSecrets : public FakeSecrets {
    public:
        // A promise can be set only once, so a second fetch would throw here instead of passing
        // unnoticed.
        std::promise<void> entered;
        std::shared_future<void> release;
        ApiResult GetSecret(const std::wstring& nick, int version, ManualResetEvent* cancel,
                            SecretRecord& record) override
        {
            entered.set_value();
            release.wait();
            return FakeSecrets::GetSecret(nick, version, cancel, record);
        }
    } provider;
    std::promise<void> go;
    provider.release = go.get_future().share();
    provider.secrets[{L"shop", 5}] = kSecret5;
    SecretCache cache;

    // The async policy matters: a deferred call would not start before get(), and the wait for the
    // provider below would never end.
    auto first =
        std::async(std::launch::async, [&] { return cache.FindOrFetch(L"shop", 5, provider); });
    // From here the first thread is inside the provider, so the second one cannot be the one that
    // starts the fetch.
    provider.entered.get_future().wait();
    auto second =
        std::async(std::launch::async, [&] { return cache.FindOrFetch(L"shop", 5, provider); });
    // Lets the second thread reach its wait; the outcome does not depend on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Has to come before either get(), since the first thread stays blocked in the provider until
    // then.
    go.set_value();
    EXPECT_EQ(first.get()->secret, kSecret5);
    EXPECT_EQ(second.get()->secret, kSecret5);
    EXPECT_EQ(provider.calls, 1);
}

TEST(ProtectedFieldSettings, ChainValueFromTheSettingsFile)
{
    const std::filesystem::path folder = daxtest::MakeTempDir("ivsetting");
    const std::filesystem::path file = folder / "daxClient.ini";
    ProtectedFieldSettings settings;
    LoadProtectedFieldSettings(settings, file); // no file: the default
    EXPECT_EQ(settings.m_chainValue, ProtectedFieldSettings::kDefaultChainValue);

    ASSERT_TRUE(WritePrivateProfileString("protectedfield", "iv", "0011223344556677", file));
    LoadProtectedFieldSettings(settings, file);
    EXPECT_EQ(settings.m_chainValue, "0011223344556677");

    // A value of another length could not be a chain value: the one before stays.
    for (const char* wrong : {"001122334455667", "00112233445566778"}) {
        SCOPED_TRACE(wrong);
        ASSERT_TRUE(WritePrivateProfileString("protectedfield", "iv", wrong, file));
        LoadProtectedFieldSettings(settings, file);
        EXPECT_EQ(settings.m_chainValue, "0011223344556677");
    }
    std::filesystem::remove_all(folder);
}
