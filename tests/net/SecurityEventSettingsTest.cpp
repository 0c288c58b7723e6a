/*
 * Writes an ini file into a temporary folder, loads it and compares the settings field by field,
 * then loads from a path that does not exist to see the defaults. Both loads get the same program
 * folder.
 */
#include "net/SecurityEventSettings.h"

#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(SecurityEventSettingsTest, KeysReplaceDefaultsAndNamesLieInTheProgramFolder)
{
    const auto dir = daxtest::MakeTempDir("eventsettings");
    const auto ini = dir / "daxClient.ini";
    // The stream is a temporary, so the file is flushed and closed before the load reads it. The
    // key helpertimeout stands in both sections, 99 and 1500, to show which section counts.
    std::ofstream(ini) << "[securityevent]\n"
                          "gateway=http://127.0.0.1:9/\n"
                          "appkey=12345678\n"
                          "secret=s3cr3t\n"
                          "topappkey=23456789\n"
                          "appname=Orvane管理软件\n"
                          "ipecho=\n"
                          "iptimeout=700\n"
                          "helpertimeout=99\n"
                          "[auditlog]\n"
                          "library=libs/HchSafe.so\n"
                          "helper=/opt/hch/aliedit\n"
                          "helpertimeout=1500\n";
    SecurityEventSettings settings;
    LoadSecurityEventSettings(settings, dir, ini);
    EXPECT_EQ(settings.m_gateway, "http://127.0.0.1:9/");
    EXPECT_EQ(settings.m_appKey, L"12345678");
    EXPECT_EQ(settings.m_secret, L"s3cr3t");
    EXPECT_EQ(settings.m_topAppKey, L"23456789");
    EXPECT_EQ(settings.m_appName, L"Orvane管理软件");
    EXPECT_EQ(settings.m_auditHelper, "/opt/hch/aliedit");
    EXPECT_EQ(settings.m_helperTimeout.count(), 1500) << "beside the library's key";
    EXPECT_EQ(settings.m_ipEcho, SecurityEventSettings().m_ipEcho) << "empty keeps the default";
    EXPECT_EQ(settings.m_ipTransferTimeout.count(), 700);
    // The ini has no key for the connect timeout, so this is the default.
    EXPECT_EQ(settings.m_ipConnectTimeout.count(), 3000);

    SecurityEventSettings defaults;
    LoadSecurityEventSettings(defaults, dir, dir / "missing.ini");
    // The default helper path is built from the folder passed as second argument.
    EXPECT_EQ(defaults.m_auditHelper, dir / "aliedit.exe");
    EXPECT_EQ(defaults.m_helperTimeout.count(), 30000);
    std::filesystem::remove_all(dir);
}

} // namespace
