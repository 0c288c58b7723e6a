/*
 * Follows a goods account's sign-in from the web redirect to storage. The first tests parse the
 * redirect address into an AppUserSession and check the addresses of the login pages. The
 * StockSignInTest cases pass such a session to StoreStockSignIn and look at the three places it
 * touches: the appuser table, the credential list used for signing, and the list of users. They
 * cover a new account, a renewal, a sign-out, a missing nick, a missing application entry and a
 * database that refuses the write.
 */
#include "goods/StockSignIn.h"

#include "tests/support/TestData.h"

#include <gtest/gtest.h>

namespace {

// Ends with the "#", so whatever follows the prefix is the fragment with its key=value pairs.
const std::wstring kPrefix = L"https://oauth.test/oauth2?view=web#";

TEST(StockWebRedirectTest, TheFragmentFillsTheLogin)
{
    AppUserSession login;
    // The nick arrives as percent-encoded UTF-8: %E5%B0%8F is one character and %E5%BA%97 the
    // next.
    ASSERT_TRUE(ParseStockWebRedirect(
        kPrefix + L"access_token=tok&refresh_token=ref&taobao_user_id=11&sub_taobao_user_id=22"
                  L"&taobao_user_nick=%E5%B0%8F%E5%BA%97&expires_in=86400",
        kPrefix, login));
    EXPECT_EQ(login.appType, 2);
    EXPECT_EQ(login.session, L"tok");
    EXPECT_EQ(login.refreshToken, L"ref");
    EXPECT_EQ(login.userId, L"22") << "the sub-account's id comes first";
    EXPECT_EQ(login.nick, L"小店");

    AppUserSession shop;
    // Without a sub-account id the main id is used. "%2B" decodes to "+", while "%zz" is not
    // hexadecimal and is kept; the absent token leaves the session empty.
    ASSERT_TRUE(ParseStockWebRedirect(kPrefix + L"taobao_user_id=11&taobao_user_nick=a%2Bb%zz",
                                      kPrefix, shop));
    EXPECT_EQ(shop.userId, L"11");
    EXPECT_EQ(shop.nick, L"a+b%zz") << "a bad escape stays as it is";
    EXPECT_EQ(shop.session, L"");
}

TEST(StockWebRedirectTest, OtherAddressesAndEmptyFragmentsAreIgnored)
{
    // The second address differs from the prefix in one word, "wap" for "view=web". The "no pairs"
    // fragment has a key without "=", a value without a key and empty pieces, none of which counts
    // as a pair.
    const struct {
        const char* note;
        std::wstring address;
    } cases[] = {
        {"empty", L""},
        {"another prefix", L"https://oauth.test/oauth2?view=wap#access_token=x"},
        {"the prefix alone", kPrefix},
        {"no pairs", kPrefix + L"access_token&=x&&"},
        {"shorter than the prefix", L"https://oauth.test/"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        AppUserSession login;
        // A value set beforehand shows that a refused address leaves the login untouched.
        login.nick = L"keep";
        EXPECT_FALSE(ParseStockWebRedirect(row.address, kPrefix, login));
        EXPECT_EQ(login.nick, L"keep");
    }
}

TEST(StockWebRedirectTest, AuthorisePagesUseTheGoodsKey)
{
    LoginPageSettings pages;
    pages.oauthHost = "https://oauth.test";
    EXPECT_EQ(BuildStockWebAuthorizeUrl(pages, "goods-key"),
              "https://oauth.test/authorize?response_type=token&client_id=goods-key");
    EXPECT_EQ(StockWebRedirectPrefix(pages), kPrefix);
}

class StockSignInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = daxtest::MakeTempDir("stocksignin");
        ASSERT_EQ(OpenSystemDatabase(m_db, (m_folder / "daxsystem.db").wstring()), 1);
    }
    void TearDown() override
    {
        // The database has to be closed before its folder is removed, as Windows does not delete
        // open files.
        m_db.close();
        std::filesystem::remove_all(m_folder);
    }
    // Puts the goods application's key, secret and random number into the credential list. A test
    // that leaves this call out gets NoApplicationEntry.
    void AddGoodsApplication()
    {
        AppCredentialSettings settings;
        settings.goods = {L"goods-key", L"goods-secret", L"goods-random"};
        m_credentials.BuildAppCredentialList(settings);
    }
    // Hands the fixture's own database and lists to the code under test, so the tests can read the
    // changes back from the members.
    StockAccountContext Context() { return {m_db, m_credentials, m_users, L"goods-key"}; }
    // The values in order: account type, session, nick, user id, refresh token and the date text
    // that ends up in storedText. Two logins differ in their session alone, so they mean the same
    // account.
    static AppUserSession Login(const wchar_t* session)
    {
        return {kAppTypeGoodsAccount, session, L"小店", L"22", L"ref", L"2027-01-01 00:00:00"};
    }
    int StoredRows()
    {
        // A count without grouping gives one row even when nothing matches, so row 0 exists.
        CppSQLite3Table rows = m_db.GetTable("select count(*) from appuser where apptype=2");
        rows.setRow(0);
        return rows.getIntField(0);
    }

    std::filesystem::path m_folder;
    CSystemDB m_db;
    CCredentialList m_credentials;
    CAppUserList m_users;
};

TEST_F(StockSignInTest, ANewAccountIsStoredSignedAndListed)
{
    AddGoodsApplication();
    EXPECT_EQ(StoreStockSignIn(Context(), Login(L"s1"), false), StockSignInResult::Added);
    EXPECT_EQ(StoredRows(), 1);
    CredentialEntry entry;
    ASSERT_TRUE(m_credentials.CopyCredentialEntry(L"小店", kCredentialGoodsAccount, entry));
    // Key, secret and random number come from the application's entry, while session and user id
    // come from the login.
    EXPECT_EQ(entry.appKey, L"goods-key");
    EXPECT_EQ(entry.appSecret, L"goods-secret");
    EXPECT_EQ(entry.randomNumber, L"goods-random");
    EXPECT_EQ(entry.session, L"s1");
    EXPECT_EQ(entry.userId, L"22");
    ASSERT_NE(m_users.FindAppUser(L"小店", kAppTypeGoodsAccount), nullptr);
    EXPECT_EQ(m_users.FindAppUser(L"小店", kAppTypeGoodsAccount)->storedText,
              L"2027-01-01 00:00:00");

    // The last argument says that the account is already known. The row and the user entry are
    // then renewed in place, so both counts stay at 1 while the session changes to s2.
    EXPECT_EQ(StoreStockSignIn(Context(), Login(L"s2"), true), StockSignInResult::Renewed);
    ASSERT_TRUE(m_credentials.CopyCredentialEntry(L"小店", kCredentialGoodsAccount, entry));
    EXPECT_EQ(entry.session, L"s2");
    EXPECT_EQ(StoredRows(), 1);
    EXPECT_EQ(m_users.Count(), 1u);

    // Signing out has to clear all three places, or the account would live on in one of them.
    SignOutStockAccount(Context(), L"小店");
    EXPECT_EQ(StoredRows(), 0);
    EXPECT_FALSE(m_credentials.CopyCredentialEntry(L"小店", kCredentialGoodsAccount, entry));
    EXPECT_EQ(m_users.Count(), 0u);
}

TEST_F(StockSignInTest, ALoginWithoutANickIsRefused)
{
    AddGoodsApplication();
    AppUserSession login = Login(L"s1");
    login.nick.clear();
    EXPECT_EQ(StoreStockSignIn(Context(), login, false), StockSignInResult::NoNick);
    EXPECT_EQ(StoredRows(), 0);
    EXPECT_EQ(m_users.Count(), 0u);
}

TEST_F(StockSignInTest, WithoutTheGoodsApplicationOnlyTheRowIsStored)
{
    // The row is written before the application entry is found missing, so it stays although
    // neither list gains an entry.
    EXPECT_EQ(StoreStockSignIn(Context(), Login(L"s1"), false),
              StockSignInResult::NoApplicationEntry);
    EXPECT_EQ(StoredRows(), 1);
    EXPECT_EQ(m_credentials.Count(), 0u);
    EXPECT_EQ(m_users.Count(), 0u);
}

// A sign-in the database refuses leaves the signing entry and the list as
// they were, so the workspace shows what the next start finds.
TEST_F(StockSignInTest, ASignInTheDatabaseRefusesChangesNothing)
{
    AddGoodsApplication();
    // The new account has to come first: it leaves nothing behind, whereas the known account
    // leaves a row and list entries that would spoil the zero counts.
    const struct {
        const char* note;
        const char* refused; // the statement the trigger refuses
        bool known;
    } cases[] = {
        {"a new account whose row cannot be inserted", "insert", false},
        {"a known account whose row cannot be renewed", "update", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Stored before the trigger exists, so that there is an s1 state to be kept.
        if (row.known)
            ASSERT_EQ(StoreStockSignIn(Context(), Login(L"s1"), false), StockSignInResult::Added);
        // The abort undoes the refused statement and makes it fail, while reads and other kinds of
        // statement go on working.
        m_db.ExecDML(std::string("create trigger refuse before ") + row.refused +
                     " on appuser begin select raise(abort,'refused'); end;");
        EXPECT_EQ(StoreStockSignIn(Context(), Login(L"s2"), row.known),
                  StockSignInResult::NotStored);
        // The next case creates a trigger of the same name, which would fail if this one still
        // existed.
        m_db.ExecDML("drop trigger refuse;");
        CredentialEntry entry;
        EXPECT_EQ(m_credentials.CopyCredentialEntry(L"小店", kCredentialGoodsAccount, entry),
                  row.known);
        // For the new account no entry is copied, so the fresh entry keeps its empty session; the
        // known account must still show s1 and not s2.
        EXPECT_EQ(entry.session, row.known ? L"s1" : L"");
        EXPECT_EQ(m_users.Count(), row.known ? 1u : 0u);
        EXPECT_EQ(StoredRows(), row.known ? 1 : 0);
    }
}

} // namespace
