/*
 * Checks that the detail pages' hosts come from an ini file and that a host the file leaves out or
 * leaves empty falls back to its default.
 */
#include "trades/DetailPageSettings.h"

#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

TEST(DetailPageSettings, FileNamesTheHostsAndMissingKeysKeepTheDefaults)
{
    const auto folder = daxtest::MakeTempDir("detailpages");
    const auto file = folder / "daxClient.ini";
    const DetailPageSettings defaults;
    EXPECT_EQ(LoadDetailPageSettings(file).webHost, defaults.webHost) << "no file";

    // The stream is a temporary, so the text is on disk before the load below. One host ends in
    // one slash, another in two, and both must come back without them.
    std::ofstream(file) << "[detailpages]\nwebhost=http://127.0.0.1:8080/\n"
                           "iconhost=https://icons.test//\nchathost=\n";
    const DetailPageSettings read = LoadDetailPageSettings(file);
    EXPECT_EQ(read.webHost, L"http://127.0.0.1:8080");
    EXPECT_EQ(read.iconHost, L"https://icons.test");
    EXPECT_EQ(read.tradeHost, defaults.tradeHost);
    EXPECT_EQ(read.chatHost, defaults.chatHost) << "an empty value keeps the default";
    std::filesystem::remove_all(folder);
}
