/*
 * Manages shop accounts that live in three places: the system database, the user list in memory
 * and the credential list. Each test deletes accounts or changes their status through one context
 * and then checks that the places agree. A receiver attached to the slots shows how often
 * listeners are told and with which value.
 */
#include "net/ShopAccountManage.h"

#include "db/AppUserStore.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

namespace {

// Keeps the received values in order, so a test can check both how many notifications came and
// what they said.
struct Receiver {
    std::vector<int> values;
    void OnChange(int value) { values.push_back(value); }
};

class ShopAccountManageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = daxtest::MakeTempDir("manage");
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // database that did not open.
        ASSERT_EQ(OpenSystemDatabase(m_db, (m_folder / "daxsystem.db").wstring()), 1);
        m_slots.Add(std::make_unique<Slot<Receiver, int>>(&m_receiver, &Receiver::OnChange));
        Bind(L"甲", kAppUserActive);
        // The apostrophe would end a text literal in SQL if the nick were put into a statement
        // unescaped.
        Bind(L"o'neil", kAppUserPaused);
        Bind(L"丙", kAppUserActive);
        // A goods account of the same nick is not the manager's.
        m_users.AddAppUser(L"甲", L"g", kAppTypeGoodsAccount, kAppUserActive, L"");
    }
    void TearDown() override
    {
        // The database is closed before its folder is removed, because Windows does not delete a
        // file that is still open.
        m_db.close();
        std::filesystem::remove_all(m_folder);
    }
    void Bind(const std::wstring& nick, int status)
    {
        const AppUserSession login{kAppTypeTradeShop,     L"s-" + nick, nick, L"u", L"r",
                                   L"2027-01-01 00:00:00"};
        ASSERT_EQ(m_db.SaveAppUser(login), 1);
        m_users.AddAppUser(nick, L"u", kAppTypeTradeShop, kAppUserActive, login.loginLastTime);
        // The database row and the list entry are both made first, so that this call can give the
        // two of them the same status.
        SetAppUserStatus(m_db, m_users, nick, status);
        m_credentials.AddCredentialEntry(nick.c_str(), L"k", L"s", L"r", login.session.c_str(),
                                         L"u", L"r", kCredentialTradeShop);
    }
    // Reads the database and not the list in memory, so the tests see what was really saved. An
    // active shop reads like "丙:1", a paused one ends in 0.
    std::vector<std::wstring> StoredNicks()
    {
        std::vector<std::wstring> nicks;
        for (const auto& stored : LoadStoredAppUsers(m_db, kAppTypeTradeShop))
            nicks.push_back(stored.session.nick + L":" + std::to_wstring(stored.status));
        return nicks;
    }
    ShopAccountManageContext Context() { return {m_db, m_users, m_credentials, m_slots}; }

    std::filesystem::path m_folder;
    CSystemDB m_db;
    CAppUserList m_users;
    CCredentialList m_credentials;
    CAccountSlots m_slots;
    Receiver m_receiver;
};

} // namespace

TEST_F(ShopAccountManageTest, RowsAreTheTradeShopsInListOrder)
{
    const auto rows = ListManagedShopAccounts(m_users);
    // Four accounts were added, but the goods account is filtered out.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].nick, L"甲");
    EXPECT_EQ(rows[1].nick, L"o'neil");
    EXPECT_EQ(rows[1].status, kAppUserPaused);
    EXPECT_EQ(rows[2].expiry, L"2027-01-01 00:00:00");
    EXPECT_STREQ(ShopAccountStatusText(rows[0].status), L"启用");
    EXPECT_STREQ(ShopAccountStatusText(rows[1].status), L"停用");
}

TEST_F(ShopAccountManageTest, DeletingRemovesTheAccountEverywhereAndTellsTheSlotsOnce)
{
    // An empty selection deletes nothing and must not wake the slots either.
    EXPECT_EQ(DeleteShopAccounts(Context(), {}), 0);
    EXPECT_TRUE(m_receiver.values.empty());

    EXPECT_EQ(DeleteShopAccounts(Context(), {L"甲", L"o'neil"}), 2);
    // Two accounts went in one call, yet there is a single notification, with the value 0.
    EXPECT_EQ(m_receiver.values, std::vector<int>{0});
    EXPECT_EQ(StoredNicks(), std::vector<std::wstring>{L"丙:1"});
    EXPECT_EQ(m_users.FindAppUser(L"甲", kAppTypeTradeShop), nullptr);
    EXPECT_EQ(m_users.FindAppUser(L"o'neil", kAppTypeTradeShop), nullptr);
    // Accounts are found by nick and type together, so the goods account survives the deletion of
    // the shop with the same nick.
    EXPECT_NE(m_users.FindAppUser(L"甲", kAppTypeGoodsAccount), nullptr);
    EXPECT_EQ(m_credentials.FindCredentialEntry(L"甲", kCredentialTradeShop), nullptr);
    EXPECT_EQ(m_credentials.FindCredentialEntry(L"o'neil", kCredentialTradeShop), nullptr);
    EXPECT_NE(m_credentials.FindCredentialEntry(L"丙", kCredentialTradeShop), nullptr);
}

TEST_F(ShopAccountManageTest, EnablingAndPausingChangeOnlyTheOtherStatus)
{
    auto rows = ListManagedShopAccounts(m_users);
    // Enabling the already active ones is nothing to do.
    EXPECT_TRUE(ChangeShopAccountsStatus(Context(), {rows[0], rows[2]}, kAppUserActive).empty());
    EXPECT_TRUE(m_receiver.values.empty());

    // All three rows are passed, but only the paused one changes, and only changed nicks are
    // returned. The slots get one value, 1 for enabling.
    EXPECT_EQ(ChangeShopAccountsStatus(Context(), rows, kAppUserActive),
              std::vector<std::wstring>{L"o'neil"});
    EXPECT_EQ(m_receiver.values, std::vector<int>{1});
    EXPECT_EQ(StoredNicks(), (std::vector<std::wstring>{L"甲:1", L"o'neil:1", L"丙:1"}));

    // Read again so that the row of o'neil carries the active status just set.
    rows = ListManagedShopAccounts(m_users);
    EXPECT_EQ(ChangeShopAccountsStatus(Context(), {rows[1], rows[2]}, kAppUserPaused),
              (std::vector<std::wstring>{L"o'neil", L"丙"}));
    // The receiver keeps adding to its list: 1 from enabling, then a single 0 for pausing two
    // shops.
    EXPECT_EQ(m_receiver.values, (std::vector<int>{1, 0}));
    EXPECT_EQ(StoredNicks(), (std::vector<std::wstring>{L"甲:1", L"o'neil:0", L"丙:0"}));
    EXPECT_EQ(m_users.FindAppUser(L"丙", kAppTypeTradeShop)->status, kAppUserPaused);
}
