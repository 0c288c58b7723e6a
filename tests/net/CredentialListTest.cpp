/*
 * Exercises the in-memory credential list and the loading of application credentials from an ini
 * file. The fixture gives the list a clock the tests can move, so expiry values are exact. Entries
 * are handed out as pointers, and many checks compare those pointers to tell which of several
 * similar entries was found, updated or removed. One test runs an updating thread against copying
 * reads, and the settings tests also check what reaches the log.
 */
#include "net/CredentialList.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TestData.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

class CredentialListTest : public ::testing::Test {
protected:
    // Adds an entry with fixed key, secret, user id and refresh token "rt", so tests vary only
    // nick, session and kind.
    CredentialEntry* AddShop(const wchar_t* nick, const wchar_t* session, int kind)
    {
        return m_list.AddCredentialEntry(nick, L"12345", L"secret", L"r", session, L"99", L"rt",
                                         kind);
    }

    int64_t m_now = 1700000000;
    // The lambda reads m_now at the time of each call, so raising m_now in a test moves the list's
    // clock without rebuilding the list.
    CCredentialList m_list{[this] { return m_now; }};
};

} // namespace

TEST_F(CredentialListTest, AddFindAndExpiry)
{
    // The null arguments are the random number and the user id, which must be stored as empty
    // texts.
    CredentialEntry* added = m_list.AddCredentialEntry(L"店铺", L"12345", L"secret", nullptr,
                                                       L"sess", nullptr, L"rt", 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(m_list.FindCredentialEntry(L"店铺", 1), added);
    // Expiry is the clock value at adding plus 259200, here 1700259200.
    EXPECT_EQ(added->expiry, 1700000000 + 259200);
    EXPECT_EQ(added->randomNumber, L"") << "null counts as empty";
    EXPECT_EQ(added->userId, L"");
    EXPECT_EQ(added->appSecret, L"secret");
    EXPECT_EQ(m_list.Count(), 1u);
}

// Name and kind have to match together, and the name in full: a prefix or an extension of it finds
// nothing.
TEST_F(CredentialListTest, LookupIsByExactNameAndKind)
{
    // Both entries get the same name on purpose, so the kind alone decides which pointer comes
    // back.
    CredentialEntry* shop = AddShop(L"12345", L"s1", kCredentialTradeShop);
    CredentialEntry* app = AddShop(L"12345", L"", kCredentialApplication);
    const struct {
        const char* note;
        std::wstring name;
        int kind;
        CredentialEntry* found;
    } cases[] = {
        {"nick equal to an application key, kind 1", L"12345", 1, shop},
        {"the application entry, kind 6", L"12345", 6, app},
        {"other kind", L"12345", 2, nullptr},
        {"longer name", L"123456", 1, nullptr},
        {"shorter name", L"1234", 1, nullptr},
        {"empty name", L"", 1, nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(m_list.FindCredentialEntry(row.name, row.kind), row.found);
    }
    // A list that never had an entry answers a lookup with null.
    CCredentialList empty;
    EXPECT_EQ(empty.FindCredentialEntry(L"12345", 1), nullptr);
}

// Adding does not replace an entry of the same name and kind. Find, update and remove then work on
// the one added first, and the newer becomes reachable once the older is removed.
TEST_F(CredentialListTest, DuplicatesAreKeptAndTheOlderWins)
{
    CredentialEntry* older = AddShop(L"店铺", L"s1", 1);
    CredentialEntry* newer = AddShop(L"店铺", L"s2", 1);
    EXPECT_EQ(m_list.Count(), 2u);
    EXPECT_EQ(m_list.FindCredentialEntry(L"店铺", 1), older);

    // Moving the clock by 60 shows that an update renews the expiry from the current time:
    // 1700000060 + 259200 = 1700259260.
    m_now += 60;
    // The null refresh token overwrites "rt" with an empty text; it does not mean "leave as it
    // is".
    EXPECT_EQ(m_list.UpdateCredentialSession(L"店铺", L"s3", nullptr, 1), older);
    EXPECT_EQ(older->session, L"s3");
    EXPECT_EQ(older->refreshToken, L"");
    EXPECT_EQ(older->expiry, 1700000060 + 259200);
    EXPECT_EQ(newer->session, L"s2");

    m_list.RemoveCredentialEntry(L"店铺", 1);
    EXPECT_EQ(m_list.FindCredentialEntry(L"店铺", 1), newer);
}

TEST_F(CredentialListTest, AbsentEntriesChangeNothing)
{
    AddShop(L"店铺", L"s1", 1);
    // The name exists but under kind 1, so the update must return null and leave that session
    // untouched.
    EXPECT_EQ(m_list.UpdateCredentialSession(L"店铺", L"x", L"y", 2), nullptr);
    m_list.RemoveCredentialEntry(L"其他", 1);
    EXPECT_EQ(m_list.Count(), 1u);
    EXPECT_EQ(m_list.FindCredentialEntry(L"店铺", 1)->session, L"s1");
}

// Callers may still hold a pointer when the entry is removed, so the entry leaves lookup and count
// but its memory stays valid.
TEST_F(CredentialListTest, RemovedEntryStaysReadable)
{
    CredentialEntry* entry = AddShop(L"店铺", L"s1", 1);
    m_list.RemoveCredentialEntry(L"店铺", 1);
    EXPECT_EQ(m_list.FindCredentialEntry(L"店铺", 1), nullptr);
    EXPECT_EQ(m_list.Count(), 0u);
    EXPECT_EQ(entry->session, L"s1") << "unlinked, not freed";
}

// Readers must get a matching session and refresh token while another thread keeps switching both.
// The entry starts as session-a with "rt", which is why "rt" is accepted beside refresh-a until
// the first update.
TEST_F(CredentialListTest, CopiesAreWholeWhileAnotherThreadUpdates)
{
    AddShop(L"店铺", L"session-a", 1);
    std::atomic<bool> stop{false};
    std::thread updater([&] {
        for (int i = 0; !stop; ++i) {
            // Even rounds write the a pair, odd rounds the b pair, so a mixed copy such as
            // session-b with refresh-a would reveal a torn read.
            const bool a = i % 2 == 0;
            m_list.UpdateCredentialSession(L"店铺", a ? L"session-a" : L"session-b",
                                           a ? L"refresh-a" : L"refresh-b", 1);
        }
    });
    for (int i = 0; i < 20000; ++i) {
        CredentialEntry copy;
        ASSERT_TRUE(m_list.CopyCredentialEntry(L"店铺", 1, copy));
        // Session and refresh token change together under the lock.
        if (copy.session == L"session-b")
            ASSERT_EQ(copy.refreshToken, L"refresh-b");
        else
            ASSERT_TRUE(copy.refreshToken == L"rt" || copy.refreshToken == L"refresh-a");
    }
    // The updater loops until it sees this flag, so it must be set before the join.
    stop = true;
    updater.join();
}

TEST_F(CredentialListTest, ApplicationEntriesFromTheSettings)
{
    daxtest::LogCapture log;
    // The three groups are order, goods and main, in this order; the log text for the empty secret
    // names the second one "goods".
    m_list.BuildAppCredentialList({{L"order-key", L"order-secret", L"aaaa"},
                                   {L"goods-key", L"", L"bbbb"},
                                   {L"main-key", L"main-secret", L"0123456789abcdef"}});
    EXPECT_EQ(m_list.Count(), 2u) << "an application without a secret is left out";
    EXPECT_EQ(m_list.FindCredentialEntry(L"goods-key", 6), nullptr);
    EXPECT_TRUE(log.Contains("application credential \"goods\" is not configured"));

    const CredentialEntry* main = m_list.FindCredentialEntry(L"main-key", 6);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->appKey, L"main-key");
    EXPECT_EQ(main->appSecret, L"main-secret");
    EXPECT_EQ(main->randomNumber, L"0123456789abcdef");
    // Application entries get the user id "0" and no session, unlike shop entries, which bring
    // their own.
    EXPECT_EQ(main->userId, L"0");
    EXPECT_EQ(main->session, L"");
    EXPECT_EQ(m_list.MainAppKey(), L"main-key");
    // The secrets used here contain the word "secret", so this one search covers them.
    EXPECT_FALSE(log.Contains("secret")) << "no value reaches the log";
}

TEST(AppCredentialSettings, ReadFromTheSettingsFile)
{
    const auto folder = daxtest::MakeTempDir("appcred");
    const auto file = folder / "daxClient.ini";
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is loaded. It mixes an unrelated section with the same key name, upper-case names, blanks
    // around the value and a quoted value; the loader must ignore the first and read through the
    // others.
    std::ofstream(file) << "[system]\nappkey=not-this\n"
                        << "[app_order]\nappkey=o1\nappsecret=os\nrandom_num=r1\n"
                        << "[APP_MAIN]\nAppKey = 应用 \nappsecret=\"ms\"\n";
    AppCredentialSettings settings;
    ASSERT_TRUE(LoadAppCredentialSettings(file, settings));
    EXPECT_EQ(settings.order.appKey, L"o1");
    EXPECT_EQ(settings.order.appSecret, L"os");
    EXPECT_EQ(settings.order.randomNumber, L"r1");
    EXPECT_TRUE(settings.goods.appKey.empty()) << "missing section";
    EXPECT_FALSE(settings.goods.IsComplete());
    EXPECT_EQ(settings.main.appKey, L"应用");
    EXPECT_EQ(settings.main.appSecret, L"ms");
    EXPECT_EQ(settings.main.randomNumber, L"");

    daxtest::LogCapture log;
    // A missing file and a folder both return false and log a message, unlike a missing section,
    // which leaves that application empty while the load succeeds.
    EXPECT_FALSE(LoadAppCredentialSettings(folder / "missing.ini", settings));
    EXPECT_FALSE(LoadAppCredentialSettings(folder, settings)) << "a folder is not a file";
    EXPECT_TRUE(log.Contains("application credentials unreadable"));
    std::filesystem::remove_all(folder);
}
