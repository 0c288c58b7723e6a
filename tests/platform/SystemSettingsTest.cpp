/*
 * Writes daxClient.ini files and checks what LoadMainSettings puts into a SystemSettings, what the
 * Store methods write back, and which addresses OpenUrl hands to a browser. A load also remembers
 * the path of the file, which later stores write to, so it comes before them.
 * OverrideWorkspaceKeysForPelkPlug is a separate step after the load and leaves the file alone.
 * The browser tests use a script that records its arguments, and the remaining ones check texts
 * made from the version stamp and the program file.
 */
#include "platform/SystemSettings.h"

#include "platform/PrivateProfile.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestData.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class SystemSettingsTest : public testing::Test {
protected:
    std::filesystem::path m_dir = daxtest::MakeTempDir("settings");
    std::filesystem::path m_ini = m_dir / "daxClient.ini";
    SystemSettings m_settings;

    void TearDown() override { std::filesystem::remove_all(m_dir); }
    void WriteIni(const std::string& text) { std::ofstream(m_ini) << text; }
};

TEST_F(SystemSettingsTest, MissingOrEmptyFileLeavesEveryDefault)
{
    // The null entry means no file at all and must come first, because later passes leave their
    // file in place. Its cast gives the list a single element type, which nullptr and string
    // literals would not.
    for (const char* content :
         {static_cast<const char*>(nullptr), "", "\x01\xff garbage [[[\n=\n"}) {
        SCOPED_TRACE(content ? content : "no file");
        if (content)
            WriteIni(content);
        // A new object for each pass, so that no value from the pass before can hide a missing
        // default.
        SystemSettings settings;
        LoadMainSettings(settings, m_ini);
        EXPECT_EQ(settings.m_settingsFile, m_ini);
        EXPECT_EQ(settings.m_logLevel, 300);
        EXPECT_EQ(settings.m_exportExchange, 0);
        EXPECT_EQ(settings.m_buildThenPrint, 0);
        EXPECT_EQ(settings.m_printThenConsign, 0);
        EXPECT_EQ(settings.m_shortcutPageSize, 50000);
        EXPECT_EQ(settings.m_shortcutShowsHidden, 0);
        EXPECT_EQ(settings.m_reportFontSize, 0);
        EXPECT_EQ(settings.m_showWaybillWorkspace, 1);
        EXPECT_EQ(settings.m_showPackageWorkspace, 1);
        EXPECT_EQ(settings.m_showTradeWorkspace, 1);
        EXPECT_EQ(settings.m_pelkPlug, 0);
        EXPECT_EQ(settings.m_platformClockOffset, 0);
        EXPECT_EQ(settings.BrowserProgram(), "");
        EXPECT_EQ(settings.m_versionStamp, L"20260623112233456");
        EXPECT_EQ(settings.m_versionFileUrl, SystemSettings().m_versionFileUrl);
        EXPECT_EQ(settings.m_updaterVersionFileUrl, SystemSettings().m_updaterVersionFileUrl);
    }
}

TEST_F(SystemSettingsTest, VersionFileAddressesAreEndpoints)
{
    const std::string builtIn = SystemSettings().m_versionFileUrl;
    EXPECT_EQ(builtIn, "https://www.orvanesoft.example/topclient/soft_version_20240426.xml");
    WriteIni("[endpoints]\nversionfile=http://127.0.0.1:8080/v.xml\n"
             "updaterversionfile=http://127.0.0.1:8080/u.xml\n");
    LoadMainSettings(m_settings, m_ini);
    EXPECT_EQ(m_settings.m_versionFileUrl, "http://127.0.0.1:8080/v.xml");
    EXPECT_EQ(m_settings.m_updaterVersionFileUrl, "http://127.0.0.1:8080/u.xml");
    WriteIni("[endpoints]\nversionfile=\n");
    // m_settings still holds the address from the first load, so getting builtIn back shows that a
    // reload returns to the built-in address and does not keep the current one.
    LoadMainSettings(m_settings, m_ini);
    EXPECT_EQ(m_settings.m_versionFileUrl, builtIn) << "an empty value keeps the default";
}

TEST_F(SystemSettingsTest, ReadsEveryKeyOfTheFile)
{
    // Apart from pelkplug, each value differs from its default, so a key that is not read would
    // show. pelkplug has to be 0 here, since 1 would override the values of
    // buildpackageandprintexpress and printexpressandconsignment.
    WriteIni("[LOG]\nLevel=5000\n"
             "[system]\nexportexchange=1\nbuildpackageandprintexpress=2\n"
             "printexpressandconsignment=1\nshortcutsearchpagesize=100\n"
             "shortcutviewrecordofhide=1\nreportctrlfontsize=18\n"
             "workspaceprintexpressshowframe=0\nworkspacepackagemanageshowframe=2\n"
             "workspacetrademanageshowframe=2\npelkplug=0\n");
    LoadMainSettings(m_settings, m_ini);
    EXPECT_EQ(m_settings.m_logLevel, 5000); // the log itself stops at 700
    EXPECT_EQ(m_settings.m_exportExchange, 1);
    EXPECT_EQ(m_settings.m_buildThenPrint, 2);
    EXPECT_EQ(m_settings.m_printThenConsign, 1);
    EXPECT_EQ(m_settings.m_shortcutPageSize, 100);
    EXPECT_EQ(m_settings.m_shortcutShowsHidden, 1);
    EXPECT_EQ(m_settings.m_reportFontSize, 18);
    EXPECT_EQ(m_settings.m_showWaybillWorkspace, 0);
    EXPECT_EQ(m_settings.m_showPackageWorkspace, 2);
    EXPECT_EQ(m_settings.m_showTradeWorkspace, 2);
}

TEST_F(SystemSettingsTest, TextWhereANumberBelongsReadsAsZero)
{
    // The defaults of the first two are 300 and 50000, so their zeros come from the text and not
    // from a fallback.
    WriteIni("[log]\nlevel=debug\n[system]\nshortcutsearchpagesize=lots\nreportctrlfontsize=\n");
    LoadMainSettings(m_settings, m_ini);
    EXPECT_EQ(m_settings.m_logLevel, 0);
    EXPECT_EQ(m_settings.m_shortcutPageSize, 0);
    EXPECT_EQ(m_settings.m_reportFontSize, 0); // empty: the default
}

TEST_F(SystemSettingsTest, PelkPlugTurnsBothFollowUpChoicesOffInMemoryOnly)
{
    // The stored values 0 and 2 both differ from the 1 expected in memory, so neither check can
    // pass without the override. The load applies it by itself, with no further call.
    WriteIni("[system]\npelkplug=1\nbuildpackageandprintexpress=0\nprintexpressandconsignment=2\n");
    LoadMainSettings(m_settings, m_ini);
    EXPECT_EQ(m_settings.m_buildThenPrint, 1);
    EXPECT_EQ(m_settings.m_printThenConsign, 1);
    EXPECT_EQ(GetPrivateProfileInt("system", "buildpackageandprintexpress", -1, m_ini), 0);
    EXPECT_EQ(GetPrivateProfileInt("system", "printexpressandconsignment", -1, m_ini), 2);
}

TEST_F(SystemSettingsTest, PelkPlugHidesOnlyATradeWorkspaceKeyOfOneInMemory)
{
    // Both numbers must be exactly 1 for a change: {1, 1} gives 0, while {1, 2} keeps 2 and {2, 1}
    // keeps 1.
    struct Case {
        int pelkPlug;
        int stored;
        int expected;
    } cases[] = {{1, 1, 0}, {1, 2, 2}, {1, 0, 0}, {0, 1, 1}, {2, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pelkplug " << c.pelkPlug << ", key " << c.stored);
        WriteIni("[system]\npelkplug=" + std::to_string(c.pelkPlug) +
                 "\nworkspacetrademanageshowframe=" + std::to_string(c.stored) + "\n");
        LoadMainSettings(m_settings, m_ini);
        // Has to follow the load, which sets the member from the file again and would undo the 0.
        OverrideWorkspaceKeysForPelkPlug(m_settings);
        EXPECT_EQ(m_settings.m_showTradeWorkspace, c.expected);
        EXPECT_EQ(GetPrivateProfileInt("system", "workspacetrademanageshowframe", -1, m_ini),
                  c.stored);
    }
}

TEST_F(SystemSettingsTest, BrowserProgramIsKeptOnlyWhenItIsAnExistingFile)
{
    const auto browser = daxtest::WriteArgumentRecorder(m_dir / "browser", m_dir / "args");
    struct Case {
        const char* note;
        std::string value;
        std::string expected;
    } cases[] = {
        {"an existing file", browser.string(), browser.string()},
        {"a folder", m_dir.string(), ""},
        {"a missing file", (m_dir / "missing").string(), ""},
        {"empty", "", ""},
        {"longer than its buffer: cut, so missing", browser.string() + std::string(300, 'x'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        WriteIni("[system]\nopenurlexe=" + c.value + "\n");
        // The object is shared by the cases and the first one sets a browser, so the empty results
        // after it also show that a load clears the earlier program.
        LoadMainSettings(m_settings, m_ini);
        EXPECT_EQ(m_settings.BrowserProgram(), c.expected);
    }
}

TEST_F(SystemSettingsTest, StoresChangesAtOnceAsDecimalText)
{
    WriteIni("; kept\n[system]\npelkplug=1\n");
    LoadMainSettings(m_settings, m_ini);
    ASSERT_TRUE(m_settings.StoreInteger(SettingKey::LogLevel, 700));
    ASSERT_TRUE(m_settings.StoreInteger(SettingKey::ShowTradeWorkspace, 2));
    // A negative page size is stored and read back as it is: neither step limits the range.
    ASSERT_TRUE(m_settings.StoreInteger(SettingKey::ShortcutPageSize, -3));
    ASSERT_TRUE(m_settings.StoreBrowserProgram("/usr/bin/firefox"));
    EXPECT_EQ(m_settings.m_logLevel, 700);
    EXPECT_EQ(m_settings.Value(SettingKey::ShowTradeWorkspace), 2);
    EXPECT_EQ(m_settings.BrowserProgram(), "/usr/bin/firefox");

    // A second object knows only what is in the file, so its values prove that the stores reached
    // the disk without a separate save.
    SystemSettings reread;
    LoadMainSettings(reread, m_ini);
    EXPECT_EQ(reread.m_logLevel, 700);
    EXPECT_EQ(reread.m_showTradeWorkspace, 2);
    EXPECT_EQ(reread.m_shortcutPageSize, -3);
    EXPECT_EQ(reread.m_pelkPlug, 1);
    // Read as text, because the integer reader would also accept 2 with quotes or trailing
    // characters.
    EXPECT_EQ(GetPrivateProfileString("system", "workspacetrademanageshowframe", "", 16, m_ini),
              "2");
}

TEST_F(SystemSettingsTest, FailedStoreKeepsTheValueInMemory)
{
    // With the folder missing, the load finds no file and the store cannot create one. The caller
    // learns of it from the false result, while the new value stays in use.
    LoadMainSettings(m_settings, m_dir / "missing" / "daxClient.ini");
    EXPECT_FALSE(m_settings.StoreInteger(SettingKey::ReportFontSize, 20));
    EXPECT_EQ(m_settings.m_reportFontSize, 20);
}

TEST_F(SystemSettingsTest, ReleaseDateIsCutFromTheVersionStamp)
{
    // The expected texts fit separators inserted from the back, at offsets 14, 12, 10, 8, 6 and 4,
    // each limited to the current length. "2026" first becomes "2026 ::" followed by a space, as
    // the back four all land at the end; the dashes then go in at 6 and 4, giving "2026- :-: ". A
    // full stamp has each separator in its proper place.
    struct Case {
        const wchar_t* stamp;
        const wchar_t* expected;
    } cases[] = {
        {L"20260623112233456", L"2026-06-23 11:22:33 456"},
        {L"20260623112233", L"2026-06-23 11:22:33 "},
        {L"202606231122", L"2026-06-23 11:22: "},
        {L"20260623", L"2026-06-23  ::"},
        {L"2026", L"2026- :-: "},
        {L"", L" :: --"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.stamp)));
        m_settings.m_versionStamp = c.stamp;
        EXPECT_EQ(m_settings.GetReleaseDateText(), c.expected);
    }
}

TEST_F(SystemSettingsTest, FileVersionUsesDotsAndMd5IsLowerCaseHex)
{
    const std::wstring version = m_settings.GetFileVersionText();
    EXPECT_EQ(std::count(version.begin(), version.end(), L'.'), 3);
    EXPECT_EQ(version.find(L','), std::wstring::npos);

    std::ofstream(m_dir / "program", std::ios::binary) << "abc";
    m_settings.m_programFile = m_dir / "program";
    // This is the well-known MD5 of the three bytes "abc".
    EXPECT_EQ(m_settings.GetExeMd5Text(), L"900150983cd24fb0d6963f7d28e17f72");
    // With the file gone, the second call can answer only from the value kept in the object.
    std::filesystem::remove(m_dir / "program");
    EXPECT_EQ(m_settings.GetExeMd5Text(), L"900150983cd24fb0d6963f7d28e17f72"); // cached

    // Needs a new object, since m_settings would answer with its cached digest.
    SystemSettings unreadable;
    unreadable.m_programFile = m_dir / "missing";
    EXPECT_EQ(unreadable.GetExeMd5Text(), L"");
}

TEST(WebAddressTest, OnlyHttpAndHttpsAddressesAreOpened)
{
    // Besides other schemes, the refused cases are a scheme with no host, a space or line break
    // inside the address, and "--help", which a browser would take as an option.
    struct Case {
        const char* address;
        bool expected;
    } cases[] = {
        {"https://www.example.com/trademanage", true},
        {"HTTP://example.com", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsWebAddress(c.address), c.expected);
    }
}

TEST_F(SystemSettingsTest, OpenUrlStartsTheBrowserProgramWithTheAddress)
{
    const auto browser = daxtest::WriteArgumentRecorder(m_dir / "browser", m_dir / "args");
    m_settings.SetBrowserProgram(browser.string());
    // Had this address been passed on, the recorder would have written it, and the comparison
    // below could see the wrong record.
    EXPECT_FALSE(m_settings.OpenUrl("file:///etc/passwd"));
    const std::string address = "https://example.com/?a=1&b=$(id)";
    ASSERT_TRUE(m_settings.OpenUrl(address));
    EXPECT_EQ(daxtest::WaitForRecordedArguments(m_dir / "args"), std::vector<std::string>{address});
}

TEST_F(SystemSettingsTest, OpenUrlWithoutABrowserProgramUsesTheDesktopOpener)
{
    daxtest::WriteArgumentRecorder(m_dir / "xdg-open", m_dir / "args");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The test folder goes in front, so this xdg-open is found before an installed one.
    setenv("PATH", (m_dir.string() + ":" + path).c_str(), 1);
    m_settings.SetBrowserProgram("abc"); // under four characters: no program
    const bool opened = m_settings.OpenUrl("http://example.com/");
    setenv("PATH", path.c_str(), 1);
    // Asserted only after PATH is restored: a failed ASSERT leaves the test at once and would pass
    // the changed PATH on to later tests.
    ASSERT_TRUE(opened);
    EXPECT_EQ(daxtest::WaitForRecordedArguments(m_dir / "args"),
              std::vector<std::string>{"http://example.com/"});
}

TEST_F(SystemSettingsTest, ABrowserThatCannotStartIsLoggedAndAnsweredFalse)
{
    daxtest::LogCapture log;
    // The setter accepts a path that does not exist, which a load would drop, so OpenUrl gets as
    // far as the failing start.
    m_settings.SetBrowserProgram((m_dir / "removed-browser").string());
    EXPECT_FALSE(m_settings.OpenUrl("https://example.com/"));
    EXPECT_TRUE(log.Contains("the browser " + (m_dir / "removed-browser").string() +
                             " cannot be started for https://example.com/"));
    // The logged address must lose its query, because the uid in it names a buyer; scheme, host
    // and path remain.
    EXPECT_FALSE(m_settings.OpenUrl("https://example.com/chat?touid=1&uid=%E4%B9%B0%E5%AE%B6#top"));
    EXPECT_TRUE(log.Contains("cannot be started for https://example.com/chat"));
    EXPECT_FALSE(log.Contains("%E4%B9%B0")) << "the buyer named in the address is logged";
}

} // namespace
