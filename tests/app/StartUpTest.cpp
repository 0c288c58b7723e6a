/*
 * Runs PrepareProcess and ShutDownProcess on temporary folders and checks what they leave behind:
 * hook calls, folders, file modes, log lines and global settings. A test writes daxClient.ini
 * first if it needs one, starts the process with recording, empty or real hooks, shuts it down and
 * then reads the log. The program folder and the current folder differ on purpose, since the log
 * belongs in the current one and the other files in the program's. Start-up changes process-wide
 * state, so tests that configure globals such as the print host reset them at the end.
 */
#include "app/core/StartUp.h"

#include "app/core/ProgramShopAccounts.h"
#include "common/AccountSlots.h"
#include "common/AppUserList.h"
#include "common/Folders.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/CppSQLite3.h"
#include "db/DatabaseGlobals.h"
#include "db/DatabaseKey.h"
#include "net/CredentialList.h"
#include "net/ProtectedFieldSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstanceLock.h"
#include "platform/Version.h"
#include "printing/CloudPrintHost.h"
#include "tests/fakes/FakeDecryptionKit.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/support/FileText.h"
#include "tests/support/TestData.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <tuple>

namespace {

// The program's three platform applications as a configured installation has
// them; with them the account restore calls the platform, here the loopback relay.
std::string ApplicationSections(daxfake::FakePlatformRelay& relay)
{
    // The relay is given the same keys and secrets as the settings text below, so calls signed
    // with the configured applications match what it knows.
    relay.AddApp("order-key", "order-secret");
    relay.AddApp("goods-key", "goods-secret");
    relay.AddApp("main-key", "main-secret");
    return "[endpoints]\ntoprelay=" + relay.Url("/top/rest") +
           "\ntopdaxrest=" + relay.Url("/dax/rest") +
           "\n"
           "[app_order]\nappkey=order-key\nappsecret=order-secret\nrandom_num=aaaa\n"
           "[app_goods]\nappkey=goods-key\nappsecret=goods-secret\nrandom_num=bbbb\n"
           "[app_main]\nappkey=main-key\nappsecret=main-secret\nrandom_num=0123456789abcdef\n";
}

// A program folder and a different current folder, as when the program is
// started from a shortcut with its own working folder.
class StartUpTest : public testing::Test {
protected:
    std::filesystem::path m_root = daxtest::MakeTempDir("startup");
    // Appending an empty component leaves a trailing separator on the path, so the tests pass the
    // folder in the form "…/program/".
    std::filesystem::path m_programFolder = m_root / "program" / "";
    std::filesystem::path m_workFolder = m_root / "work";
    // Read while the fixture is constructed, which is before SetUp changes the current folder.
    std::filesystem::path m_previous = std::filesystem::current_path();
    SystemSettings m_settings;
    std::vector<std::string> m_calls;

    void SetUp() override
    {
        std::filesystem::create_directories(m_programFolder);
        std::filesystem::create_directories(m_workFolder);
        std::filesystem::current_path(m_workFolder);
    }
    void TearDown() override
    {
        // The process must leave the work folder before the tree is deleted, or later tests would
        // start in a folder that no longer exists.
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
    }

    // Builds hooks that note their name and argument in m_calls instead of doing real work. Two of
    // them also log an error, which makes their position visible among start-up's own log lines.
    // They capture the fixture, so they must not outlive it.
    StartUpHooks RecordingHooks()
    {
        StartUpHooks hooks;
        hooks.openSystemDatabase = [this](const SystemSettings&,
                                          const std::filesystem::path& file) {
            m_calls.push_back("database " + file.string());
            LogError("database hook");
        };
        hooks.configureApiClients = [this](const SystemSettings& settings) {
            m_calls.push_back("clients " + settings.m_settingsFile.string());
        };
        hooks.startDecryptionKit = [this](const SystemSettings& settings) {
            m_calls.push_back("kit " + settings.m_settingsFile.string());
            LogError("kit hook");
        };
        hooks.releaseGoodsDatabases = [this] { m_calls.push_back("goods"); };
        return hooks;
    }
    void WriteIni(const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before PrepareProcess reads it.
        std::ofstream(m_programFolder / "daxClient.ini") << text;
    }
    std::string LogText() { return daxtest::ReadFileText(m_workFolder / "daxclient.log"); }
};

TEST_F(StartUpTest, RunsItsStepsInOrderFromAFreshFolder)
{
    const StartUpHooks hooks = RecordingHooks();
    PrepareProcess(m_settings, m_programFolder, m_programFolder / "DaxClient", hooks);

    EXPECT_EQ(m_settings.m_programFolder, m_programFolder);
    EXPECT_EQ(m_settings.m_settingsFile, m_programFolder / "daxClient.ini");
    EXPECT_FALSE(std::filesystem::exists(m_programFolder / "daxClient.ini")); // never created
    EXPECT_EQ(GetFileVersionString(Utf8ToWide(ProgramFilePath().string())),
              Utf8ToWide(DAX_FILE_VERSION));
    for (const char* folder : {"reportstate", "SystemTemplates", "Temp"})
        EXPECT_TRUE(std::filesystem::is_directory(m_programFolder / folder)) << folder;
    // Comparing the whole vector fixes order and count: clients first, then the database, then the
    // kit, each once and each with a path in the program folder. "goods" must not appear yet.
    EXPECT_EQ(m_calls,
              (std::vector<std::string>{"clients " + (m_programFolder / "daxClient.ini").string(),
                                        "database " + (m_programFolder / "daxsystem.db").string(),
                                        "kit " + (m_programFolder / "daxClient.ini").string()}));

    ShutDownProcess(hooks);
    EXPECT_EQ(m_calls.back(), "goods");

    EXPECT_FALSE(std::filesystem::exists(m_programFolder / "daxclient.log"));
    const std::string text = LogText();
    // Each search starts where the previous line was found, so the loop proves the order of the
    // lines and not just their presence. A miss has to stop the test, because npos is no usable
    // start for the next search.
    size_t at = 0;
    for (const char* line :
         {"FATAL : orvanesoft start log", "CRIT : verson: 20260623112233456",
          "ERROR : database hook", "ERROR : kit hook", "FATAL : orvanesoft close log"}) {
        SCOPED_TRACE(line);
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << text;
    }
}

// The modes a seller's files have after a start with umask 000 over the
// files an earlier version left readable by everybody.
TEST_F(StartUpTest, TheProgramsFilesAndFoldersAreItsOwnWhateverTheUmask)
{
    namespace fs = std::filesystem;
    // The shop folder's name mixes Chinese characters, an apostrophe and a space, so the change of
    // modes has to cope with such paths too.
    const fs::path shop = m_programFolder / "卖家's 店";
    const fs::path oldTemp = m_programFolder / "Temp";
    for (const fs::path& folder : {shop, oldTemp, shop / "image"}) {
        fs::create_directories(folder);
        // Modes are set explicitly after creation, because what create_directories gives depends
        // on the umask in force.
        fs::permissions(folder, fs::perms(0755));
    }
    // A mix of database, journal, crash report, settings, log, shop and temporary files, some in
    // nested folders. readme.txt is the counterexample that must keep its mode.
    const fs::path oldFiles[] = {m_programFolder / "daxsystem.db",
                                 m_programFolder / "daxsystem.db-journal",
                                 m_programFolder / "daxclient_20261220080509.dmp",
                                 m_programFolder / "daxClient.ini",
                                 m_workFolder / "daxclient.log",
                                 shop / "tborder2.db",
                                 shop / "image" / "a.png",
                                 oldTemp / "NEW1.tmp",
                                 m_programFolder / "readme.txt"};
    for (const fs::path& file : oldFiles) {
        std::ofstream(file) << "x";
        fs::permissions(file, fs::perms(0644));
    }
    fs::permissions(m_programFolder, fs::perms(0755));
    // With a umask of 0 no permission bits are masked out, so a private mode on a new file can
    // only come from the program itself. The old value is kept to be restored after the shut-down.
    const mode_t previous = ::umask(0);
    // The lock is taken before PrepareProcess, so its file is also created under the open umask;
    // its mode is checked at the end.
    SingleInstanceLock lock;
    ASSERT_EQ(lock.Acquire(InstanceLockFile(m_programFolder)), InstanceLockResult::Acquired);
    const StartUpHooks hooks = RecordingHooks();
    PrepareProcess(m_settings, m_programFolder, m_programFolder / "DaxClient", hooks);
    ShutDownProcess(hooks);
    ::umask(previous);

    const auto mode = [](const fs::path& path) {
        return static_cast<unsigned>(fs::status(path).permissions());
    };
    for (const fs::path& file : oldFiles) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(mode(file), file.filename() == "readme.txt" ? 0644u : 0600u)
            << "only the program's own files change";
    }
    // Covers folders that were there before with 0755 as well as reportstate and SystemTemplates,
    // which start-up had to create.
    for (const fs::path& folder : {shop, oldTemp, shop / "image", m_programFolder / "reportstate",
                                   m_programFolder / "SystemTemplates"}) {
        SCOPED_TRACE(folder.string());
        EXPECT_EQ(mode(folder), 0700u);
    }
    EXPECT_EQ(mode(m_programFolder / "daxclient.lock"), 0600u) << "fresh files too";
    EXPECT_EQ(mode(m_programFolder), 0755u) << "the program folder is the installer's";
}

TEST_F(StartUpTest, TheLogTakesTheConfiguredLevelAndNamesMissingSubsystems)
{
    WriteIni("[log]\nlevel=5000\n");
    PrepareProcess(m_settings, m_programFolder, m_programFolder / "DaxClient", StartUpHooks{});
    // The configured 5000 is not taken as it stands: the logger ends up at priority 700.
    EXPECT_EQ(g_Logger.getPriority(), 700);
    // Empty hooks are passed here as well, because the line about the goods databases belongs to
    // the hook used at shut-down.
    ShutDownProcess(StartUpHooks{});
    const std::string text = LogText();
    EXPECT_NE(text.find("the system database is not part of this build"), std::string::npos);
    EXPECT_NE(text.find("the decryption kit is not part of this build"), std::string::npos);
    EXPECT_NE(text.find("the goods databases is not part of this build"), std::string::npos);
}

TEST_F(StartUpTest, UnwritableFoldersDoNotStopTheStart)
{
    // Plain files where the folders and the log belong.
    for (const char* name : {"reportstate", "SystemTemplates", "Temp"})
        std::ofstream(m_programFolder / name) << "x";
    // A folder with the log's name keeps the log from being opened as a file.
    std::filesystem::create_directory(m_workFolder / "daxclient.log");
    const StartUpHooks hooks = RecordingHooks();
    PrepareProcess(m_settings, m_programFolder, m_programFolder / "DaxClient", hooks);
    ShutDownProcess(hooks);
    // Three calls from the start and one from the shut-down: every hook still ran although no
    // folder or log could be created.
    EXPECT_EQ(m_calls.size(), 4u);
}

TEST_F(StartUpTest, CrashAfterStartUpIsReportedInTheProgramFolder)
{
    // The fast style forks the running test, so the child shares this fixture's folders and the
    // parent can look for the report there. The threadsafe style would run the test afresh in a
    // new process.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The block runs in the child only, so the parent's settings and logger stay untouched. The
    // child must still die of SIGSEGV, which means that writing the report may not swallow the
    // signal.
    EXPECT_EXIT(
        {
            PrepareProcess(m_settings, m_programFolder, m_programFolder / "DaxClient",
                           StartUpHooks{});
            raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "");
    size_t reports = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_programFolder)) {
        if (entry.path().extension() != ".dmp")
            continue;
        ++reports;
        EXPECT_EQ(entry.status().permissions(), std::filesystem::perms(0600));
    }
    // Exactly one report: none would mean the crash went unrecorded, two that it was handled
    // twice.
    EXPECT_EQ(reports, 1u);
    EXPECT_TRUE(std::filesystem::exists(m_workFolder / "daxclient.log"));
}

TEST_F(StartUpTest, WithoutTheDecryptionKitTheInstallerIsTriedAndStartUpGoesOn)
{
    // These are the program's real hooks, not the recording ones, so the log shows what the kit's
    // start actually attempts.
    const StartUpHooks hooks = ProgramStartUpHooks();
    PrepareProcess(m_settings, m_programFolder, m_programFolder / "DaxClient", hooks);
    ShutDownProcess(hooks);
    const std::string text = LogText();
    size_t at = 0;
    // The library lookup is expected twice, around the installer attempt. As the search moves on
    // to the installer line, the second lookup line cannot be satisfied by the first one's text.
    for (const std::string& line : std::vector<std::string>{
             "FATAL : orvanesoft start log", "CRIT : verson: 20260623112233456",
             "ERROR : CAlibabaProtect::GetSDKDirectoryPath Load AliSafePath.dll error",
             "ERROR : CAlibabaProtect::InstallSDK cannot start the installer " +
                 (m_programFolder / "alibabaprotectCon.exe").string(),
             "ERROR : CAlibabaProtect::GetSDKDirectoryPath Load AliSafePath.dll error",
             "FATAL : orvanesoft close log"}) {
        SCOPED_TRACE(line);
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << text;
    }
    EXPECT_EQ(text.find("CEndpointDecrypt"), std::string::npos) << text;
}

TEST_F(StartUpTest, TheDecryptionKitNamedInTheSettingsFileIsStarted)
{
    const auto kit = m_root / "kit";
    std::filesystem::create_directories(kit);
    // The settings name only this library. The proxy lies beside it and is not mentioned there, so
    // its call count shows that start-up found its way from one to the other.
    daxtest::FakeKitLibrary pathLibrary(kit / "libkitpath.so");
    daxtest::FakeKitLibrary proxy(kit / "AliSafeProxy.dll");
    // The settings carry this relay's addresses, so it has to stay alive while the process is
    // prepared and shut down.
    daxfake::FakePlatformRelay relay;
    WriteIni(ApplicationSections(relay) +
             "[decryptkit]\npathlibrary=" + pathLibrary.File().string() + "\n");

    const StartUpHooks hooks = ProgramStartUpHooks();
    PrepareProcess(m_settings, m_programFolder, m_programFolder / "DaxClient", hooks);
    ShutDownProcess(hooks);
    EXPECT_EQ(proxy.StartCalls(), 1);
    EXPECT_EQ(proxy.LastStartMode(), "1");
    // With both the kit and the applications configured, the start must run through without a
    // single error line.
    EXPECT_EQ(LogText().find("ERROR"), std::string::npos) << LogText();
}

TEST_F(StartUpTest, ProtectedFieldChainValueComesFromTheSettingsFile)
{
    WriteIni("[protectedfield]\niv=0011223344556677\n");
    const StartUpHooks hooks = ProgramStartUpHooks();
    PrepareProcess(m_settings, m_programFolder, m_programFolder / "DaxClient", hooks);
    ShutDownProcess(hooks);
    // The value arrives as the same text that stands in the file, with its leading zeros.
    EXPECT_EQ(g_ProtectedFieldSettings.m_chainValue, "0011223344556677");
    // Back to defaults, since the settings are global and would carry over into later tests.
    g_ProtectedFieldSettings = {};
}

TEST_F(StartUpTest, ApplicationsAndDatabaseKeyComeFromTheSettingsFile)
{
    // Contains spaces and dots, so the test also shows that the settings file hands the key over
    // whole.
    const std::string key = "configured key of 28 chars..";
    daxfake::FakePlatformRelay relay;
    WriteIni(ApplicationSections(relay) + "[database]\nkey=" + key + "\n");
    const StartUpHooks hooks = ProgramStartUpHooks();
    PrepareProcess(m_settings, m_programFolder, m_programFolder / "DaxClient", hooks);
    ShutDownProcess(hooks);

    // The system database was written under the configured key, not the default.
    SetDatabaseKey("");
    const std::string file = (m_programFolder / "daxsystem.db").string();
    CppSQLite3DB withDefault;
    withDefault.open(file.c_str());
    // A wrong key has to be refused with an exception. This is what proves that the file was not
    // written under the default.
    EXPECT_THROW(withDefault.key(DatabaseKey()), CppSQLite3Exception);
    // A second connection is used, so the refused key on the first cannot influence this attempt.
    CppSQLite3DB withSetting;
    withSetting.open(file.c_str());
    ASSERT_NO_THROW(withSetting.key(key));
    // Being able to find a table confirms that the key really opens the content.
    EXPECT_TRUE(withSetting.tableExists("appuser"));

    EXPECT_EQ(g_CredentialList.MainAppKey(), L"main-key");
    for (const auto& [appKey, secret, random] :
         {std::tuple{L"order-key", L"order-secret", L"aaaa"},
          std::tuple{L"goods-key", L"goods-secret", L"bbbb"},
          std::tuple{L"main-key", L"main-secret", L"0123456789abcdef"}}) {
        SCOPED_TRACE(WideToUtf8A(appKey));
        CredentialEntry entry;
        // The entry is copied into a local variable, and the checks after it make sense only if
        // the copy succeeded, hence the assertion that ends the test.
        ASSERT_TRUE(g_CredentialList.CopyCredentialEntry(appKey, kCredentialApplication, entry));
        EXPECT_EQ(entry.appSecret, secret);
        EXPECT_EQ(entry.randomNumber, random);
    }

    // Read after the shut-down, so the search for secrets covers the log from its start line to
    // its close line.
    const std::string text = LogText();
    for (const char* secret : {"order-secret", "main-secret", "0123456789abcdef", key.c_str()})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST_F(StartUpTest, TheAccountRestoreLeavesTheProcessAccountsBeyondTheShutDown)
{
    const StartUpHooks hooks = ProgramStartUpHooks();
    PrepareProcess(m_settings, m_programFolder, m_programFolder / "DaxClient", hooks);
    const ShopAccountContext* accounts = ProgramShopAccounts();
    // Stops the test on null, because the next lines dereference the pointer.
    ASSERT_NE(accounts, nullptr);
    // Addresses are compared rather than contents: the context must refer to the global objects
    // themselves, so that commands using it see the same state as the rest of the program.
    EXPECT_EQ(&accounts->db, &g_SystemDB);
    EXPECT_EQ(&accounts->users, &g_AppUserList);
    EXPECT_EQ(&accounts->slots, &g_AccountSlots);
    ShutDownProcess(hooks);
    // The main frame, whose commands use them, is destroyed after the shut-down.
    EXPECT_EQ(ProgramShopAccounts(), accounts);
}

TEST(MainFrameRectTest, ThreeQuartersOfTheScreenCentred)
{
    // The expected rectangles are x, y, width and height. Sizes are three quarters rounded down,
    // and the position is half of what remains, also rounded down. For 1366 the width is 1024
    // (from 1024.5) and x is (1366 - 1024) / 2 = 171; taking an eighth of the screen would give
    // 170. A screen of 1 by 1 gives an empty rectangle at the origin.
    struct Case {
        int width, height;
        FrameRect expected;
    } cases[] = {
        {1920, 1080, {240, 135, 1440, 810}},
        {1366, 768, {171, 96, 1024, 576}},
        {1600, 1000, {200, 125, 1200, 750}},
        {1025, 767, {128, 96, 768, 575}},
        {1, 1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Names the screen size in a failure, as the cases have no other label.
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(MainFrameRect(c.width, c.height), c.expected);
    }
}

} // namespace

TEST_F(StartUpTest, TheCloudPrintHostComesFromTheSettingsFile)
{
    WriteIni("[print]\ncloudprinthost=127.0.0.1:7\n");
    PrepareProcess(m_settings, m_programFolder, m_programFolder / "DaxClient", StartUpHooks{});
    // Host and port come back together as one string, just as configured.
    EXPECT_EQ(CloudPrintHost(), L"127.0.0.1:7");
    ShutDownProcess(StartUpHooks{});
    // The host is process-wide, so it is cleared for the tests that follow.
    SetCloudPrintHost(L"");
}
