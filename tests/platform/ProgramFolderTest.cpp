/*
 * Checks that ProgramFolder ends in a slash, so a file name can be appended as text or as a path.
 */
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

TEST(ProgramFolderTest, IsTheExecutablesFolderWithATrailingSeparator)
{
    const auto file = ProgramFilePath();
    ASSERT_TRUE(file.is_absolute());
    // The name of the test binary; renaming it breaks this test.
    EXPECT_EQ(file.filename(), "dax_platform_tests");
    const std::string folder = ProgramFolder().string();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder + "dax_platform_tests", file.string());
    EXPECT_EQ(ProgramFolder() / "daxClient.ini", file.parent_path() / "daxClient.ini");
}
