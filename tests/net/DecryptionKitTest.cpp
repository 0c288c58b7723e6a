/*
 * Exercises the start-up of a decryption kit made of loadable libraries, with fakes put into a
 * temporary program folder. A path library says where the kit is; if it gives no folder, an
 * installer is run and the question is asked once more. The proxy library is then loaded from the
 * folder found and started. The tests take those steps singly and then together through
 * StartDecryptionKit. Evidence comes from the fakes' start counts, the log, the console and a file
 * written by a script that acts as the installer.
 */
#include "net/DecryptionKitStart.h"
#include "tests/fakes/FakeDecryptionKit.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestData.h"

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using daxtest::FakeKitLibrary;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

constexpr const char* kPathLoadError =
    "CAlibabaProtect::GetSDKDirectoryPath Load AliSafePath.dll error";
constexpr const char* kPathUnknown =
    "CAlibabaProtect::GetSDKDirectoryPath error,please make sure the SDK is installed";
// The error code interface is asked for first, so a library that is missing altogether is reported
// with this text, not with the proxy one.
constexpr const char* kErrorCodeRefused = "CEndpointDecrypt::Start Get IErrorCode error";
constexpr const char* kProxyRefused = "CEndpointDecrypt::Start Get IEndpointDecryptProxy error";

// A real shared library that exports no QueryInterface.
std::filesystem::path LibraryWithoutTheExport()
{
    Dl_info info{};
    // The typed pointer picks one overload of std::cos; dladdr then gives the file of the loaded
    // library that contains it.
    double (*cosine)(double) = &std::cos;
    dladdr(reinterpret_cast<void*>(cosine), &info);
    return info.dli_fname;
}

class DecryptionKitTest : public testing::Test {
protected:
    std::filesystem::path m_root = daxtest::MakeTempDir("kit");
    // Appending an empty name adds a trailing separator, giving a path that ends in program/. The
    // reported folder is compared with it as text, so both have to end the same way.
    std::filesystem::path m_programFolder = m_root / "program" / "";
    DecryptionKitSettings m_settings;

    void SetUp() override
    {
        std::filesystem::create_directories(m_programFolder);
        m_settings.m_programFolder = m_programFolder;
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    std::filesystem::path InProgram(const char* name) const { return m_programFolder / name; }

    // An installer that records its arguments, and optionally installs the
    // path library (a fresh copy of the fake) while it runs.
    std::filesystem::path WriteInstaller(bool installsPathLibrary)
    {
        // The temporary stream closes at the end of this statement, before the script is run. The
        // copy comes before the record, so once the record exists the path library is in place.
        // Ending each argument with a zero byte keeps arguments that contain spaces apart.
        std::ofstream(InProgram("alibabaprotectCon.exe"))
            << "#!/bin/sh\n"
            << (installsPathLibrary ? "cp '" + std::string(DAX_FAKE_DECRYPTION_KIT) + "' '" +
                                          InProgram("AliSafePath.dll").string() + "'\n"
                                    : "")
            << "printf '%s\\0' \"$@\" > '" << InProgram("installed").string() << "'\n";
        std::filesystem::permissions(InProgram("alibabaprotectCon.exe"),
                                     std::filesystem::perms::owner_all);
        return InProgram("installed");
    }
};

TEST_F(DecryptionKitTest, SdkDirectoryIsTheFolderThePathLibraryReports)
{
    daxtest::LogCapture log;
    FakeKitLibrary pathLibrary(InProgram("AliSafePath.dll"));
    const CAlibabaProtect protect(m_settings);
    EXPECT_EQ(protect.GetSDKDirectoryPath(), m_programFolder.wstring());

    pathLibrary.ReportFolder(L"/opt/kit/");
    EXPECT_EQ(protect.GetSDKDirectoryPath(), L"/opt/kit/");

    // A folder that fills the whole buffer arrives without a terminator.
    pathLibrary.ReportFolder(std::wstring(3000, L'k'));
    // Of the 3000 characters reported 1024 come back, so the length must be limited by the buffer
    // and not by a search for a terminator.
    EXPECT_EQ(protect.GetSDKDirectoryPath(), std::wstring(1024, L'k'));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DecryptionKitTest, SdkDirectoryIsEmptyAndLoggedWhenThePathLibraryFails)
{
    struct Case {
        const char* what;
        // Returns the fake so that it lives as long as the row; rows that place a plain file or
        // nothing return nullopt.
        std::function<std::optional<FakeKitLibrary>(const std::filesystem::path&)> prepare;
        const char* logLine;
        const char* consoleLine;
    } cases[] = {
        {"no path library", [](auto&) { return std::nullopt; }, kPathLoadError,
         "Load AliSafePath.dll error\n"},
        {"not a library",
         [](const std::filesystem::path& file) {
             std::ofstream(file) << "MZ not a library";
             return std::nullopt;
         },
         kPathLoadError, "Load AliSafePath.dll error\n"},
        {"no QueryInterface export",
         [](const std::filesystem::path& file) {
             std::filesystem::copy_file(LibraryWithoutTheExport(), file);
             return std::nullopt;
         },
         kPathLoadError, "Load AliSafePath.dll error\n"},
        {"path interface refused",
         [](const std::filesystem::path& file) {
             std::optional<FakeKitLibrary> library(std::in_place, file);
             library->Refuse(kKitPathInterfaceId);
             return library;
         },
         kPathLoadError, "Load AliSafePath.dll error\n"},
        {"kit not installed",
         [](const std::filesystem::path& file) {
             std::optional<FakeKitLibrary> library(std::in_place, file);
             // Here the library answers but knows no folder, which has its own message; the rows
             // above have no usable path interface at all.
             library->FailPathQuery();
             return library;
         },
         kPathUnknown, "GetSDKDirectoryPath error,please make sure the SDK is installed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the previous row has to go first, because copy_file fails if its target
        // exists.
        std::filesystem::remove(InProgram("AliSafePath.dll"));
        const auto library = c.prepare(InProgram("AliSafePath.dll"));
        daxtest::LogCapture log;
        // Each capture must be ended by GetCapturedStdout before another starts, since googletest
        // allows one at a time.
        CaptureStdout();
        EXPECT_EQ(CAlibabaProtect(m_settings).GetSDKDirectoryPath(), L"");
        EXPECT_EQ(GetCapturedStdout(), c.consoleLine);
        EXPECT_TRUE(log.Contains(c.logLine));
        EXPECT_TRUE(log.Contains("ERROR"));
    }
}

TEST_F(DecryptionKitTest, InstallerGetsTheSetupPackageAndTargetAsSeparateArguments)
{
    const auto record = WriteInstaller(false);
    EXPECT_EQ(CAlibabaProtect(m_settings).InstallSDK(), 0);
    // Comparing a list of whole strings shows that the paths arrive as arguments of their own, not
    // joined into one command line.
    EXPECT_EQ(daxtest::WaitForRecordedArguments(record),
              (std::vector<std::string>{"/local_load", InProgram("pc-sdk-setup.exe").string(),
                                        InProgram("AliProtect").string()}));
}

TEST_F(DecryptionKitTest, UninstallGivesTheInstallerTheKitFolder)
{
    FakeKitLibrary path(InProgram("AliSafePath.dll"));
    path.ReportFolder(L"/opt/kit/");
    const auto record = WriteInstaller(false);
    CAlibabaProtect(m_settings).UninstallSDK();
    EXPECT_EQ(daxtest::WaitForRecordedArguments(record),
              (std::vector<std::string>{"/unload_third", "/opt/kit/"}));
}

TEST_F(DecryptionKitTest, MissingInstallerIsLoggedAndStillAnswersZero)
{
    daxtest::LogCapture log;
    // Zero is also the answer when the installer runs, so the result does not tell the two apart;
    // the log line does.
    EXPECT_EQ(CAlibabaProtect(m_settings).InstallSDK(), 0);
    EXPECT_TRUE(log.Contains("CAlibabaProtect::InstallSDK cannot start the installer " +
                             InProgram("alibabaprotectCon.exe").string()));
}

TEST_F(DecryptionKitTest, StartLoadsTheProxyFromTheKitFolderAndStartsItInModeOne)
{
    daxtest::LogCapture log;
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        std::filesystem::create_directories(m_root / "kit");
        FakeKitLibrary proxy(m_root / "kit" / "AliSafeProxy.dll");
        proxy.SetStartResult(answer);
        CEndpointDecrypt decrypt(m_settings);
        EXPECT_EQ(decrypt.Start((m_root / "kit" / "").wstring()), answer);
        EXPECT_EQ(proxy.StartCalls(), 1);
        EXPECT_EQ(proxy.LastStartMode(), "1");

        // A second start keeps the interfaces it holds and does not load again.
        std::filesystem::remove(proxy.File());
        // A library already loaded keeps working after its file is deleted, while a fresh load
        // would fail. The pass with a false answer shows that the interfaces are kept even then,
        // and the second Start still calls the proxy.
        EXPECT_EQ(decrypt.Start((m_root / "kit" / "").wstring()), answer);
        EXPECT_EQ(proxy.StartCalls(), 2);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DecryptionKitTest, StartFailsWithTheRefusedInterfaceNamed)
{
    // The second row gives a folder without a separator: kit is taken relative to the program
    // folder and becomes kit/AliSafeProxy.dll there, not kitAliSafeProxy.dll. The last two rows
    // refuse one interface each, in the order they are asked for.
    struct Case {
        const char* what;
        std::wstring folder;
        int32_t refused; // 0: no library at all
        std::filesystem::path expectedLibrary;
        const char* logLine;
        const char* consoleLine;
    } cases[] = {
        {"no proxy library", (m_root / "none" / "").wstring(), 0,
         m_root / "none" / "AliSafeProxy.dll", kErrorCodeRefused, "Get IErrorCode error\n"},
        {"relative folder gets its separator", L"kit", 0, InProgram("kit/AliSafeProxy.dll"),
         kErrorCodeRefused, "Get IErrorCode error\n"},
        {"error code refused", m_programFolder.wstring(), kKitErrorCodeInterfaceId,
         InProgram("AliSafeProxy.dll"), kErrorCodeRefused, "Get IErrorCode error\n"},
        {"proxy refused", m_programFolder.wstring(), kKitEndpointDecryptProxyInterfaceId,
         InProgram("AliSafeProxy.dll"), kProxyRefused, "Get IEndpointDecryptProxy error\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<FakeKitLibrary> proxy;
        if (c.refused != 0) {
            proxy.emplace(InProgram("AliSafeProxy.dll"));
            proxy->Refuse(c.refused);
        }
        daxtest::LogCapture log;
        CaptureStdout();
        CEndpointDecrypt decrypt(m_settings);
        EXPECT_FALSE(decrypt.Start(c.folder));
        EXPECT_EQ(GetCapturedStdout(), c.consoleLine);
        // The full path is logged when an interface cannot be obtained; the test above, with a
        // working library, expects an empty log.
        EXPECT_TRUE(log.Contains("The full path to AliSafeProxy.dll is:[" +
                                 c.expectedLibrary.string() + "]"));
        EXPECT_TRUE(log.Contains(c.logLine));
        if (proxy) {
            EXPECT_EQ(proxy->StartCalls(), 0);
        }
    }
}

TEST_F(DecryptionKitTest, AProxyRefusedOnceIsLoadedAgainByTheNextStart)
{
    FakeKitLibrary proxy(InProgram("AliSafeProxy.dll"));
    proxy.Refuse(kKitEndpointDecryptProxyInterfaceId);
    CEndpointDecrypt decrypt(m_settings);
    CaptureStdout();
    EXPECT_FALSE(decrypt.Start(m_programFolder.wstring()));
    GetCapturedStdout();
    // Zero lifts the refusal. The same decrypt object now succeeds, so a failed start must not
    // leave a half-filled state that blocks the next one.
    proxy.Refuse(0);
    EXPECT_TRUE(decrypt.Start(m_programFolder.wstring()));
    EXPECT_EQ(proxy.StartCalls(), 1);
}

TEST_F(DecryptionKitTest, KitPresentStartsTheProxyWithoutInstalling)
{
    daxtest::LogCapture log;
    // A working installer is in place, so the missing record below means that it was not run, and
    // not that it could not be.
    const auto record = WriteInstaller(false);
    FakeKitLibrary pathLibrary(InProgram("AliSafePath.dll"));
    FakeKitLibrary proxy(InProgram("AliSafeProxy.dll"));
    CEndpointDecrypt decrypt(m_settings);
    StartDecryptionKit(CAlibabaProtect(m_settings), decrypt);
    EXPECT_EQ(proxy.StartCalls(), 1);
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DecryptionKitTest, KitMissingRunsTheInstallerOnceThenAsksAgain)
{
    struct Case {
        const char* what;
        bool installerPresent;
        bool installerInstalls;
        bool pathLibraryPresent; // present, but the kit is not installed
        int expectedStarts;
    } cases[] = {
        {"nothing there, as on a fresh machine", false, false, false, 0},
        {"installer fails to install", true, false, false, 0},
        {"path library knows no kit", true, false, true, 0},
        {"installer installs the kit", true, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the record and libraries of the previous row; a leftover record would look like a
        // new installer run.
        std::filesystem::remove_all(m_programFolder);
        std::filesystem::create_directories(m_programFolder);
        const auto record =
            c.installerPresent ? WriteInstaller(c.installerInstalls) : InProgram("installed");
        std::optional<FakeKitLibrary> pathLibrary;
        if (c.pathLibraryPresent) {
            pathLibrary.emplace(InProgram("AliSafePath.dll"));
            pathLibrary->FailPathQuery();
        }
        // The proxy is there in each row, so a start count of 0 comes from the missing folder and
        // not from a missing proxy.
        FakeKitLibrary proxy(InProgram("AliSafeProxy.dll"));
        daxtest::LogCapture log;
        CaptureStdout();
        CEndpointDecrypt decrypt(m_settings);
        StartDecryptionKit(CAlibabaProtect(m_settings), decrypt);
        GetCapturedStdout();

        EXPECT_EQ(std::filesystem::exists(record), c.installerPresent);
        EXPECT_EQ(proxy.StartCalls(), c.expectedStarts);
        const char* pathError = c.pathLibraryPresent ? kPathUnknown : kPathLoadError;
        const auto lines = log.Lines();
        const auto count = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(pathError) != std::string::npos;
        });
        // Failing rows ask for the folder before and after the installer step, which gives two
        // errors. In the last row the first question fails, the script copies the path library,
        // and the second one succeeds: one error and one start.
        EXPECT_EQ(count, c.expectedStarts == 1 ? 1 : 2);
        EXPECT_EQ(log.Contains("cannot start the installer"), !c.installerPresent);
        EXPECT_FALSE(log.Contains("CEndpointDecrypt::Start"));
    }
}

TEST_F(DecryptionKitTest, SettingsComeFromTheSettingsFileWithDefaults)
{
    const auto ini = m_root / "daxClient.ini";
    DecryptionKitSettings defaults;
    LoadDecryptionKitSettings(defaults, m_programFolder, ini); // no file
    EXPECT_EQ(defaults.m_programFolder, m_programFolder);
    EXPECT_EQ(defaults.InProgramFolder(defaults.m_pathLibrary), InProgram("AliSafePath.dll"));
    EXPECT_EQ(defaults.InProgramFolder(defaults.m_installer), InProgram("alibabaprotectCon.exe"));
    EXPECT_EQ(defaults.InProgramFolder(defaults.m_setupPackage), InProgram("pc-sdk-setup.exe"));
    EXPECT_EQ(defaults.InProgramFolder(defaults.m_installFolder), InProgram("AliProtect"));
    EXPECT_EQ(defaults.m_proxyLibraryName, "AliSafeProxy.dll");
    EXPECT_EQ(defaults.m_installerTimeout, std::chrono::milliseconds(10000));

    // The installfolder key is absent here and setuppackage is empty; both end in the default.
    std::ofstream(ini) << "[DecryptKit]\npathlibrary=/opt/kit/libpath.so\ninstaller=bin/install\n"
                          "setuppackage=\nproxylibrary=libproxy.so\n";
    DecryptionKitSettings settings;
    LoadDecryptionKitSettings(settings, m_programFolder, ini);
    // An absolute path is used as it stands, while bin/install is placed under the program folder.
    EXPECT_EQ(settings.InProgramFolder(settings.m_pathLibrary), "/opt/kit/libpath.so");
    EXPECT_EQ(settings.InProgramFolder(settings.m_installer), InProgram("bin/install"));
    EXPECT_EQ(settings.m_setupPackage, "pc-sdk-setup.exe"); // empty keeps the default
    EXPECT_EQ(settings.m_installFolder, "AliProtect");
    EXPECT_EQ(settings.m_proxyLibraryName, "libproxy.so");

    // Without a known program folder a bare name still means a file, not a search.
    EXPECT_EQ(DecryptionKitSettings{}.InProgramFolder("AliSafePath.dll"), "./AliSafePath.dll");
}

} // namespace
