/*
 * Checks how shop accounts are restored at start, added by a login, paused, and entered through
 * the two login commands. Each test works on a real system database, an in-memory account list and
 * fake services that record their calls as text, so the order of network steps can be compared
 * exactly. A login goes to the database first; only then is it registered in the list, passed to
 * the services and announced to the receiver. Restoring reads the stored rows back and takes a
 * similar path without an announcement.
 */
#include "db/ShopAccounts.h"

#include "db/AppUserStore.h"
#include "db/ShopAccountCommands.h"
#include "tests/db/DbTestSupport.h"
#include "tests/db/FakeShopAccountServices.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// Keeps each announced value in order, so a test can see both how often and with what value the
// slots were called.
struct Receiver {
    std::vector<int> values;
    void OnChange(int value) { values.push_back(value); }
};

class ShopAccountsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = daxtest::MakeTempDir("accounts");
        ASSERT_EQ(OpenSystemDatabase(m_db, (m_folder / "daxsystem.db").wstring()), 1);
        m_slots.Add(std::make_unique<Slot<Receiver, int>>(&m_receiver, &Receiver::OnChange));
    }
    void TearDown() override
    {
        // The database is closed before its folder is removed, since Windows does not delete a
        // file that is still open.
        m_db.close();
        std::filesystem::remove_all(m_folder);
    }
    // The context is built anew for each call but refers to the same members, so a test sees the
    // changes in the list and the offset afterwards.
    ShopAccountContext Context() { return {m_db, m_users, m_slots, m_services, m_offset}; }
    // Puts an account into the database as an earlier run would have left it, without registering
    // it in the list or calling a service.
    void StoreAccount(const std::wstring& nick, int status)
    {
        AppUserSession login;
        login.appType = kAppTypeTradeShop;
        login.nick = nick;
        login.session = L"s-" + nick;
        login.userId = L"u-" + nick;
        login.loginLastTime = L"2024-01-02 03:04:05";
        ASSERT_EQ(m_db.SaveAppUser(login), 1);
        // A newly saved account already has status 1, so only another status needs a second write.
        if (status != 1)
            SetAppUserStatus(m_db, m_users, nick, status);
    }
    AppUserSession Login(const std::wstring& nick, const std::wstring& session)
    {
        AppUserSession login;
        login.appType = kAppTypeTradeShop;
        login.nick = nick;
        login.session = session;
        login.userId = L"u-" + nick;
        return login;
    }

    std::filesystem::path m_folder;
    CSystemDB m_db;
    CAppUserList m_users;
    CAccountSlots m_slots;
    Receiver m_receiver;
    daxtest::FakeShopAccountServices m_services;
    std::atomic<int32_t> m_offset{0};
};

TEST_F(ShopAccountsTest, RestoreRegistersEveryStoredShopThenMakesTheNetworkCallsInOrder)
{
    StoreAccount(L"a'b", 1);
    StoreAccount(L"paused", 0);
    AppUserSession goods = Login(L"goods", L"g");
    // This row has another account type. It must appear neither in the list nor in the calls
    // below.
    goods.appType = kAppTypeGoodsAccount;
    m_db.SaveAppUser(goods);

    // Credentials of all shops are added first, then come the steps shared by the program, and
    // last the steps of each shop in turn. A paused shop goes through the same network steps as an
    // active one.
    RestoreShopAccounts(Context());

    EXPECT_EQ(
        m_services.Calls(),
        (Calls{"FindAppEntry", "AddCredentialEntry a'b key s-a'b 1",
               "AddCredentialEntry paused key s-paused 1", "TopTimeGet", "SyncAreas",
               "SyncCloudPrintStdTemplates 1", "SyncLogisticsCompanies 1", "BindAuditLog",
               "ReportAuditAction login", "KeepClientIdentity", "QueryTopApiUse a'b 1",
               "SyncWaybillSubscriptions a'b", "ReportLoginEvent a'b", "RefreshSecToken a'b u-a'b",
               "QueryTopApiUse paused 1", "SyncWaybillSubscriptions paused",
               "ReportLoginEvent paused", "RefreshSecToken paused u-paused"}));
    EXPECT_EQ(m_offset, 42);
    ASSERT_EQ(m_users.Count(), 2u);
    AppUserInfoPtr paused = m_users.FindAppUser(L"paused", kAppTypeTradeShop);
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(paused->status, 0);
    EXPECT_EQ(paused->storedText, L"2024-01-02 03:04:05");
    EXPECT_EQ(m_users.GetActiveAppUserNickList(), L"'a''b'");
    EXPECT_TRUE(m_receiver.values.empty()) << "the restore announces nothing";
}

TEST_F(ShopAccountsTest, WithoutTheApplicationEntryNothingIsRestored)
{
    StoreAccount(L"a", 1);
    m_services.app.reset();
    RestoreShopAccounts(Context());
    // The lookup of the application entry is the only call: without its key no credentials can be
    // added, so the restore ends before any account is registered.
    EXPECT_EQ(m_services.Calls(), (Calls{"FindAppEntry"}));
    EXPECT_EQ(m_users.Count(), 0u);
}

TEST_F(ShopAccountsTest, FailuresOfTheTimeCallAndTheAuditLibraryLetTheRestoreGoOn)
{
    StoreAccount(L"a", 1);
    // The offset starts at a value other than 0, so keeping it can be told from resetting it.
    m_offset = 7;
    m_services.timeResult = 0x80000000;
    m_services.auditLoads = false;
    RestoreShopAccounts(Context());
    EXPECT_EQ(m_offset, 7) << "a failed time call keeps the offset";
    const Calls calls = m_services.Calls();
    // With one account, six calls come before the audit steps: the lookup, one credential, the
    // time call and three syncs. Positions 6 to 9 are therefore the audit part. When the library
    // does not load, a logout is reported and the log cleared in place of the login report.
    const Calls audit(calls.begin() + 6, calls.begin() + 10);
    EXPECT_EQ(audit, (Calls{"BindAuditLog", "ReportAuditAction logout", "ClearAuditLog",
                            "KeepClientIdentity"}));
    EXPECT_EQ(calls.back(), "RefreshSecToken a u-a");
}

TEST_F(ShopAccountsTest, NetworkStepsEndOnceStopIsSet)
{
    StoreAccount(L"a", 1);
    StoreAccount(L"b", 1);
    CStopEvent stop;
    // The hook sets the stop event during the last step of the first shop, so the second shop's
    // steps must not begin.
    m_services.onCall = [&stop](const std::string& call) {
        if (call == "RefreshSecToken a u-a")
            stop.Set();
    };
    // The restore is split in two: this half registers the accounts, and the network steps run
    // afterwards from the plan. Stopping the second half therefore loses no account.
    std::optional<ShopAccountRestorePlan> plan = BeginRestoreShopAccounts(Context());
    ASSERT_TRUE(plan);
    RunRestoreNetworkSteps(Context(), *plan, &stop);
    EXPECT_EQ(m_services.Calls().back(), "RefreshSecToken a u-a");
    EXPECT_EQ(m_users.Count(), 2u) << "the accounts themselves are registered";
}

TEST_F(ShopAccountsTest, ANewLoginIsStoredRegisteredAndAnnounced)
{
    // A new shop gets a credential entry and the per-shop steps, then one announcement. The quote
    // in the nick must arrive unchanged in the calls, the list and the stored row.
    AddOrUpdateShopAccount(Context(), Login(L"new'shop", L"s1"));
    EXPECT_EQ(m_services.Calls(),
              (Calls{"FindAppEntry", "AddCredentialEntry new'shop key s1 1",
                     "SyncWaybillSubscriptions new'shop", "ReportLoginEvent new'shop",
                     "RefreshSecToken new'shop u-new'shop", "QueryTopApiUse new'shop 1",
                     "AddQimenTradeUser new'shop"}));
    EXPECT_EQ(m_receiver.values, (std::vector<int>{1}));
    ASSERT_NE(m_users.FindAppUser(L"new'shop", kAppTypeTradeShop), nullptr);
    const auto stored = LoadStoredAppUsers(m_db, kAppTypeTradeShop);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].session.nick, L"new'shop");
    EXPECT_EQ(stored[0].status, 1);
}

TEST_F(ShopAccountsTest, ARepeatedLoginRenewsWithoutASecondEntryOrAnnouncement)
{
    AddOrUpdateShopAccount(Context(), Login(L"shop", L"s1"));
    // The shop is paused between the logins, so the status of 1 checked below can only come from
    // the second login, both in the list and in the database.
    SetAppUserStatus(m_db, m_users, L"shop", 0);
    AddOrUpdateShopAccount(Context(), Login(L"shop", L"s2"));

    EXPECT_EQ(m_users.Count(), 1u);
    EXPECT_EQ(m_users.FindAppUser(L"shop", kAppTypeTradeShop)->status, 1);
    EXPECT_EQ(m_receiver.values, (std::vector<int>{1}));
    const Calls calls = m_services.Calls();
    // The second login adds just these three calls. It replaces the session of the existing
    // credential and does not add another entry.
    EXPECT_EQ(Calls(calls.end() - 3, calls.end()),
              (Calls{"UpdateCredentialSession shop s2", "QueryTopApiUse shop 1",
                     "AddQimenTradeUser shop"}));
    const auto stored = LoadStoredAppUsers(m_db, kAppTypeTradeShop);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].session.session, L"s2");
    EXPECT_EQ(stored[0].status, 1);
}

TEST_F(ShopAccountsTest, NicksDifferingInCaseAreTwoAccounts)
{
    // Nicks are compared with regard to case, so the second login counts as new and is announced
    // as well.
    AddOrUpdateShopAccount(Context(), Login(L"Shop", L"s1"));
    AddOrUpdateShopAccount(Context(), Login(L"shop", L"s2"));
    EXPECT_EQ(m_users.Count(), 2u);
    EXPECT_EQ(m_receiver.values, (std::vector<int>{1, 1}));
}

TEST_F(ShopAccountsTest, WithoutTheApplicationEntryALoginIsOnlyStored)
{
    m_services.app.reset();
    AddOrUpdateShopAccount(Context(), Login(L"shop", L"s1"));
    EXPECT_EQ(m_users.Count(), 0u);
    EXPECT_TRUE(m_receiver.values.empty());
    // The login is saved before the application entry is looked up, so it is kept for a later
    // start even though nothing was registered now.
    EXPECT_EQ(LoadStoredAppUsers(m_db, kAppTypeTradeShop).size(), 1u);
}

TEST_F(ShopAccountsTest, ALoginWithoutANickIsRefused)
{
    AddOrUpdateShopAccount(Context(), Login(L"", L"s1"));
    // The refusal comes before the first service call, so not even the application entry is looked
    // up.
    EXPECT_TRUE(m_services.Calls().empty());
    EXPECT_EQ(m_users.Count(), 0u);
    EXPECT_TRUE(LoadStoredAppUsers(m_db, kAppTypeTradeShop).empty());
}

// What the program keeps of a login must be what the next start reads: a
// login the database refuses changes nothing in memory and asks nothing more.
TEST_F(ShopAccountsTest, ALoginTheDatabaseRefusesChangesNothing)
{
    StoreAccount(L"paused", 0);
    RestoreShopAccounts(Context());
    // The calls made by the restore are kept as a baseline. A refused login must add nothing to
    // them.
    const Calls before = m_services.Calls();
    const struct {
        const char* note;
        const char* refused; // the statement the trigger refuses
        std::wstring nick;
    } cases[] = {
        {"a new shop whose row cannot be inserted", "insert", L"new"},
        {"a known shop whose row cannot be renewed", "update", L"paused"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // The trigger makes SQLite abort the chosen kind of statement. Refusing inserts hits the
        // new shop, and refusing updates hits the renewal of the known one.
        m_db.ExecDML(std::string("create trigger refuse before ") + row.refused +
                     " on appuser begin select raise(abort,'refused'); end;");
        EXPECT_FALSE(AddOrUpdateShopAccount(Context(), Login(row.nick, L"s-refused")));
        // The trigger goes before the next case creates one of the same name, and before the final
        // logins that must succeed.
        m_db.ExecDML("drop trigger refuse;");
        EXPECT_EQ(m_services.Calls(), before);
        EXPECT_TRUE(m_receiver.values.empty());
        EXPECT_EQ(m_users.Count(), 1u);
        // A successful login would have set this status to 1, so the 0 shows that the list was not
        // changed ahead of the database.
        EXPECT_EQ(m_users.FindAppUser(L"paused", kAppTypeTradeShop)->status, 0);
        const auto stored = LoadStoredAppUsers(m_db, kAppTypeTradeShop);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].session.session, L"s-paused");
    }
    // The same two nicks are accepted once the trigger is gone, so the refusals above were due to
    // it alone.
    EXPECT_TRUE(AddOrUpdateShopAccount(Context(), Login(L"paused", L"s2")));
    EXPECT_TRUE(AddOrUpdateShopAccount(Context(), Login(L"new", L"s1")));
    EXPECT_EQ(m_users.Count(), 2u);
}

TEST_F(ShopAccountsTest, StatusIsStoredAndSetInTheList)
{
    StoreAccount(L"a'b", 1);
    StoreAccount(L"c", 1);
    RestoreShopAccounts(Context());
    // The status has to change in both places: the list decides which shops are active now, and
    // the stored row decides it after the next start.
    EXPECT_EQ(SetAppUserStatus(m_db, m_users, L"a'b", 0), 1);
    EXPECT_EQ(m_users.GetActiveAppUserNickList(), L"'c'");
    const auto stored = LoadStoredAppUsers(m_db, kAppTypeTradeShop);
    EXPECT_EQ(stored[0].status, 0);
    EXPECT_EQ(stored[1].status, 1);
}

TEST_F(ShopAccountsTest, TheAuthCodeCommandSwitchesModesUntilALoginOrACancel)
{
    struct Case {
        const char* note;
        std::optional<int> storedMode;
        std::vector<int> answers; // the dialog's answers in turn
        std::vector<int> expectedModes;
        int storedAfter; // 0: nothing stored
    };
    // The dialog answers 1 for OK, 2 for cancel and 4369 to switch between modes 1 and 2. With
    // mode 1 stored and the answers 4369, 4369, 1, the dialog opens in modes 1, 2 and 1, and 1 is
    // stored.
    const Case cases[] = {
        {"no stored mode: the second, OK stores it", std::nullopt, {1}, {2}, 2},
        {"a switch toggles and the login keeps the new mode", 2, {4369, 1}, {2, 1}, 1},
        {"switching twice comes back", 1, {4369, 4369, 1}, {1, 2, 1}, 1},
        {"a cancel after a switch stores nothing", 1, {4369, 2}, {1, 2}, 0},
        {"an unknown stored mode counts as the second", 7, {1}, {2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // The cases share one database, so the mode stored by the case before has to go first.
        m_db.execDML("delete from systemconfig where userkey=2");
        if (c.storedMode)
            m_db.SetSystemConfig(kSystemConfigUserLoginType, L"userlogintype", *c.storedMode);
        // The list is emptied so that finding the shop below proves a login in this case and not
        // in an earlier one.
        m_users.Clear();
        std::vector<int> modes;
        size_t turn = 0;
        AddShopAccountByAuthCode(
            Context(),
            [&](int mode, AppUserSession& login) {
                modes.push_back(mode);
                EXPECT_EQ(login.appType, kAppTypeTradeShop);
                login.nick = L"shop";
                login.session = L"s";
                // If the dialog is opened more often than the case has answers, at() throws and
                // the test fails instead of reading past the end.
                return c.answers.at(turn++);
            },
            [] { ADD_FAILURE() << "the login was stored"; });
        EXPECT_EQ(modes, c.expectedModes);
        const bool loggedIn = c.storedAfter != 0;
        EXPECT_EQ(m_users.FindAppUser(L"shop", kAppTypeTradeShop) != nullptr, loggedIn);
        std::wstring text;
        int mode = 0;
        m_db.GetSystemConfig(kSystemConfigUserLoginType, &text, &mode);
        if (loggedIn) {
            EXPECT_EQ(text, L"userlogintype");
            EXPECT_EQ(mode, c.storedAfter);
        } else {
            // The cancelled case stored mode 1 and then switched to 2. Reading 1 back shows that a
            // switch alone is not saved.
            EXPECT_EQ(mode, c.storedMode.value_or(0)) << "a cancel keeps the stored mode";
        }
    }
}

TEST_F(ShopAccountsTest, TheBindCommandStoresTheSessionOnlyOnOk)
{
    const auto stored = [] { ADD_FAILURE() << "the login was stored"; };
    AddShopAccountBySession(
        Context(),
        [](AppUserSession& login) {
            // The nick is filled in although the dialog is cancelled, so only the answer can keep
            // this login from being stored.
            login.nick = L"cancelled";
            return 2;
        },
        stored);
    AddShopAccountBySession(
        Context(),
        [](AppUserSession& login) {
            EXPECT_EQ(login.appType, kAppTypeTradeShop);
            login.nick = L"bound";
            login.session = L"pasted";
            return kLoginDialogOk;
        },
        stored);
    const auto rows = LoadStoredAppUsers(m_db, kAppTypeTradeShop);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].session.nick, L"bound");
    EXPECT_EQ(rows[0].session.session, L"pasted");
    // One announcement for two commands: the cancelled one announced nothing.
    EXPECT_EQ(m_receiver.values, (std::vector<int>{1}));
}

TEST_F(ShopAccountsTest, BothCommandsTellWhenTheLoginIsNotStored)
{
    // Inserts are refused for the rest of the test, so both commands meet a login that cannot be
    // stored.
    m_db.ExecDML("create trigger refuse before insert on appuser begin select "
                 "raise(abort,'refused'); end;");
    const auto fill = [](AppUserSession& login) {
        login.nick = L"shop";
        login.session = L"s";
        return kLoginDialogOk;
    };
    // Counts the calls of the callback for a login that was not stored. Each command must make
    // exactly one, even though its dialog ended with OK.
    int told = 0;
    AddShopAccountByAuthCode(
        Context(), [&](int, AppUserSession& login) { return fill(login); }, [&] { ++told; });
    EXPECT_EQ(told, 1);
    AddShopAccountBySession(Context(), fill, [&] { ++told; });
    EXPECT_EQ(told, 2);
    EXPECT_EQ(m_users.Count(), 0u);
    EXPECT_TRUE(m_receiver.values.empty());
}

} // namespace
