/*
 * Covers binding the library's entry points, clearing them again, and choosing the library file
 * from the program folder and an ini file. The binding tests load a prebuilt fake library named by
 * DAX_FAKE_HCHSAFE.
 */
#include "net/HchSafe.h"

#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(HchSafeTest, BindingFindsTheEntriesAndEndsTheSessionIdInItsBuffer)
{
    HchSafeBinding binding;
    ASSERT_TRUE(BindHchSafe(binding, DAX_FAKE_HCHSAFE));
    EXPECT_NE(binding.syncReportAction, nullptr);
    EXPECT_NE(binding.syncReportActionV2, nullptr);
    ASSERT_NE(binding.getSessionId, nullptr);
    EXPECT_EQ(binding.SessionIdText(), std::wstring(255, L's'));

    ClearHchSafe(binding);
    EXPECT_EQ(binding.syncReportAction, nullptr);
    EXPECT_EQ(binding.getSessionId, nullptr);
    EXPECT_FALSE(binding.module.IsLoaded());
    EXPECT_EQ(binding.SessionIdText(), L"");
}

TEST(HchSafeTest, AMissingLibraryLeavesTheBindingEmpty)
{
    HchSafeBinding binding;
    // A good binding comes first, so the failing one has something to clear: no pointer into the
    // earlier library may survive it.
    ASSERT_TRUE(BindHchSafe(binding, DAX_FAKE_HCHSAFE));
    EXPECT_FALSE(BindHchSafe(binding, "/nonexistent/HchSafe.dll"));
    EXPECT_EQ(binding.syncReportAction, nullptr);
    EXPECT_EQ(binding.getSessionId, nullptr);
    EXPECT_EQ(binding.SessionIdText(), L"");
}

TEST(HchSafeTest, TheLibraryLiesInTheProgramFolderUnlessTheSettingsSayElse)
{
    const std::filesystem::path folder = daxtest::MakeTempDir("hchsafe");
    const std::filesystem::path ini = folder / "daxClient.ini";
    EXPECT_EQ(HchSafeLibraryFile(folder, ini), folder / "HchSafe.dll");
    EXPECT_EQ(HchSafeLibraryFile("", ini), std::filesystem::path("./HchSafe.dll"));
    // A relative entry is joined to the program folder, while the absolute one further down
    // replaces it. Opening the stream again truncates the file, so only one entry exists at a
    // time.
    std::ofstream(ini) << "[auditlog]\nlibrary=lib/libhch.so\n";
    EXPECT_EQ(HchSafeLibraryFile(folder, ini), folder / "lib/libhch.so");
    std::ofstream(ini) << "[auditlog]\nlibrary=/opt/hch/libhch.so\n";
    EXPECT_EQ(HchSafeLibraryFile(folder, ini), std::filesystem::path("/opt/hch/libhch.so"));
    std::filesystem::remove_all(folder);
}

} // namespace
