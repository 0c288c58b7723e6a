/*
 * Checks that cloud print template addresses are built from one process-wide host setting, which
 * loading an ini file replaces.
 */
#include "printing/CloudPrintHost.h"

#include "tests/support/TestData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

TEST(CloudPrintHost, TemplateAddressUsesTheHostSetting)
{
    EXPECT_EQ(CloudPrintTemplateAddress(kCustomAreaTemplatePath),
              L"http://cloudprint.cainiao.com/template/standard/380362/1");

    const std::filesystem::path folder = daxtest::MakeTempDir("cloudprint");
    const std::filesystem::path file = folder / "daxClient.ini";
    std::ofstream(file) << "[print]\ncloudprinthost=127.0.0.1:8080\n";
    LoadCloudPrintHostSetting(file);
    EXPECT_EQ(CloudPrintTemplateAddress(L"/p"), L"http://127.0.0.1:8080/p");

    // With the key absent, loading puts the default back over the host just loaded, so the change
    // does not outlast this test.
    LoadCloudPrintHostSetting(folder / "missing.ini");
    EXPECT_EQ(CloudPrintHost(), kDefaultCloudPrintHost) << "a missing key keeps the default";
    std::filesystem::remove_all(folder);
}
