/*
 * Checks the addresses built for the login, help and home pages, and how the text of the code edit
 * becomes the code to exchange. LoadLoginPageSettings yields the settings that the address
 * functions take, either defaults or the hosts named in an ini file.
 */
#include "net/LoginPages.h"

#include "net/AuthCodeLogin.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

TEST(LoginPagesTest, DefaultPagesAndTheirAddresses)
{
    // The folder is new and missing.ini is not created in it, so the load has to fall back to the
    // defaults.
    const LoginPageSettings pages =
        LoadLoginPageSettings(daxtest::MakeTempDir("pages") / "missing.ini");
    EXPECT_EQ(BuildCodeAuthorizeUrl(pages, "12345"),
              "https://oauth.taobao.com/authorize?response_type=code&client_id=12345"
              "&redirect_uri=https://www.orvanesoft.example/trademanage/auth.htm&state=1&view=web");
    EXPECT_EQ(BuildTokenAuthorizeUrl(pages, "12345"),
              "https://oauth.taobao.com/authorize?response_type=token&client_id=12345"
              "&state=1212&view=web");
    EXPECT_EQ(HelpPageUrl(pages), "https://www.orvanesoft.example/help");
    EXPECT_EQ(HomePageUrl(pages), "https://www.orvanesoft.example/trademanage/index.html");
}

TEST(LoginPagesTest, SettingsFileNamesTheHosts)
{
    const auto file = daxtest::MakeTempDir("pages") / "daxClient.ini";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(file) << "[login]\noauthhost=http://127.0.0.1:8080/\nwebsite=https://shop.test\n";
    const LoginPageSettings pages = LoadLoginPageSettings(file);
    // A trailing separator is dropped, so paths are not doubled.
    EXPECT_EQ(
        BuildTokenAuthorizeUrl(pages, "k"),
        "http://127.0.0.1:8080/authorize?response_type=token&client_id=k&state=1212&view=web");
    EXPECT_EQ(HelpPageUrl(pages), "https://shop.test/help");
}

// An edit with no characters gives nullopt, while blanks alone are trimmed to an empty code that
// still counts as one. Testing for emptiness after trimming would merge the two cases.
TEST(AuthCodeLoginTest, TheStartButtonTrimsButDoesNotRefuseBlanks)
{
    const struct {
        const char* note;
        std::wstring edit;
        std::optional<std::wstring> code;
    } cases[] = {
        {"empty edit asks for a code", L"", std::nullopt},
        {"blanks only become the empty code", L"   \t ", std::wstring()},
        {"pasted with a line break", L"TOP-abc123\r\n", L"TOP-abc123"},
        {"surrounding blanks", L"  TOP-abc123  ", L"TOP-abc123"},
        {"inner blanks stay", L" a b ", L"a b"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(AuthCodeToExchange(row.edit), row.code);
    }
}
