/*
 * Checks how login and logout actions are reported through a library loaded from a temporary
 * folder, and how its session id and the public address reach the event credential shared by the
 * process. A test that needs the library first places a FakeHchSafeLibrary at the path and then
 * binds, because binding loads what lies there at that moment. Scripted answers are queued before
 * the report that uses them up, one per call, and the fake's list of reports shows what arrived.
 * The address lookup runs against a fake gateway whose two paths answer as the test sets them.
 */
#include "net/HchSafeReport.h"

#include "net/PublicIp.h"
#include "net/SecurityEventStartUp.h"
#include "tests/fakes/FakeHchSafeLibrary.h"
#include "tests/fakes/FakeSecurityGateway.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/TestData.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;
using daxtest::FakeHchSafeLibrary;

namespace {

class HchSafeReportTest : public ::testing::Test {
protected:
    HchSafeReportTest() : m_dir(daxtest::MakeTempDir("hchsafe")) {}
    ~HchSafeReportTest() override
    {
        // Clearing the binding unloads the library, so this comes before its file is deleted with
        // the folder.
        ClearHchSafe(m_binding);
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path In(const char* name) const { return m_dir / name; }
    // A helper program that records its arguments, or one that does not end soon.
    void WriteHelper(bool hangs = false)
    {
        if (!hangs) {
            daxtest::WriteArgumentRecorder(In("aliedit.exe"), In("helper-ran"));
            return;
        }
        // The stream is a temporary, so the script is written and closed by the end of this
        // statement. The permissions set next include execute; without it the script could not be
        // started.
        std::ofstream(In("aliedit.exe")) << "#!/bin/sh\nsleep 5\n";
        std::filesystem::permissions(In("aliedit.exe"), std::filesystem::perms::owner_all);
    }
    bool Bind(const wchar_t* appKey = L"23456789")
    {
        m_binding.appKey = appKey;
        return BindHchSafe(m_binding, In("HchSafe.dll"));
    }
    int Report(const char* action, std::chrono::milliseconds timeout = 5s)
    {
        // The address of m_tried is handed over so that what one report did is still known to the
        // next one in the same test. The timeout limits the wait for the helper, not the report
        // itself.
        return ReportHchSafeAction(m_binding, action, {In("aliedit.exe"), timeout, &m_tried});
    }

    std::filesystem::path m_dir;
    HchSafeBinding m_binding;
    // Becomes true once a helper start was attempted, even if the program file is missing. While
    // it is true, a further answer of 3 starts nothing.
    std::atomic<bool> m_tried{false};
};

TEST_F(HchSafeReportTest, WithoutTheLibraryNothingIsReported)
{
    EXPECT_FALSE(Bind());
    // An unbound report gives 1, the same value as a report that reached the fake without a
    // scripted answer. The return value alone therefore does not tell whether anything was sent.
    EXPECT_EQ(Report("login"), 1);
    EXPECT_FALSE(m_tried.load());
}

TEST_F(HchSafeReportTest, ReportsCarrySessionIdAppKeyAndAction)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    library.SetSessionId("sess-42");
    ASSERT_TRUE(Bind());
    EXPECT_EQ(m_binding.SessionIdBytes(), "sess-42");
    EXPECT_EQ(Report("login"), 1);
    EXPECT_EQ(Report("logout"), 1);
    EXPECT_EQ(library.Reports(),
              (std::vector<std::string>{"sess-42|23456789|login", "sess-42|23456789|logout"}));
    EXPECT_EQ(library.PlainReports(), 0) << "SyncReportAction is looked up, never called";
}

TEST_F(HchSafeReportTest, WithoutAppKeyNothingIsReported)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    // An empty key does not stop the binding, only the reporting: the call gives 1 and the library
    // sees nothing.
    ASSERT_TRUE(Bind(L""));
    EXPECT_EQ(Report("login"), 1);
    EXPECT_TRUE(library.Reports().empty());
}

TEST_F(HchSafeReportTest, AnswerThreeRunsTheHelperOncePerProcess)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    WriteHelper();
    ASSERT_TRUE(Bind());
    // One Report call uses up both answers: 3 makes it run the helper and report again, and the 7
    // from that second report is what it returns.
    library.Script(3); // login
    library.Script(7); // its repetition
    EXPECT_EQ(Report("login"), 7) << "the repeated report's answer";
    EXPECT_EQ(daxtest::WaitForRecordedArguments(In("helper-ran")),
              (std::vector<std::string>{In("aliedit.exe").string(), "/S"}));
    EXPECT_TRUE(m_tried.load());
    // The record is deleted so that its return would reveal a second start.
    std::filesystem::remove(In("helper-ran"));

    // Two answers are needed again, because 3 still causes a repetition although the helper is no
    // longer started. That makes 2 + 2 = 4 reports in the end.
    library.Script(3);
    library.Script(3);
    EXPECT_EQ(Report("logout"), 3);
    // The helper is a separate process, so its record could appear a little after Report returns;
    // checking at once would prove nothing.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(In("helper-ran"))) << "no second start";
    EXPECT_EQ(library.Reports().size(), 4u);
}

TEST_F(HchSafeReportTest, HelperThatDoesNotEndIsWaitedForBoundedly)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    WriteHelper(true);
    ASSERT_TRUE(Bind());
    library.Script(3);
    const auto start = std::chrono::steady_clock::now();
    Report("login", 300ms);
    // The script sleeps for 5 s and the limit is 300 ms, so staying under 3 s shows that the limit
    // ended the wait, with room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(library.Reports().size(), 2u) << "reported again after the wait";
}

TEST_F(HchSafeReportTest, MissingHelperStillRepeatsTheReport)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    ASSERT_TRUE(Bind());
    library.Script(3);
    library.Script(5);
    EXPECT_EQ(Report("login"), 5);
    EXPECT_TRUE(m_tried.load());
}

TEST_F(HchSafeReportTest, ReleaseReportsLogoutThenUnloads)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    library.SetSessionId("sess-9");
    // ReleaseHchSafe takes no argument and works on the global binding. The fixture's destructor
    // clears only m_binding, so this test has to fill and empty the global one itself.
    g_HchSafeBinding.appKey = L"23456789";
    ASSERT_TRUE(BindHchSafe(g_HchSafeBinding, In("HchSafe.dll")));
    ReleaseHchSafe();
    EXPECT_FALSE(g_HchSafeBinding.module.IsLoaded());
    EXPECT_EQ(g_HchSafeBinding.syncReportActionV2, nullptr);
    EXPECT_EQ(library.Reports(), (std::vector<std::string>{"sess-9|23456789|logout"}));
    ReleaseHchSafe(); // nothing bound: nothing reported
    EXPECT_EQ(library.Reports().size(), 1u);
    g_HchSafeBinding.appKey.clear();
}

// The credential the events carry once the library is bound (or missing).
class SecurityEventIdentityTest : public HchSafeReportTest {
protected:
    SecurityEventIdentityTest() : m_saved(CurrentSecurityEventCredential())
    {
        m_settings.m_appKey = L"87654321";
        m_settings.m_secret = L"gw-secret";
        m_settings.m_ipEcho = m_gateway.Url("/dyndns/getip");
        m_settings.m_ipVendor = m_gateway.Url("/getip");
        m_gateway.SetIpAnswer("/dyndns/getip", {200, "  1.2.3.4\r\n"});
        // The offset of 99 is a marker: finding 0 later proves that the call under test wrote the
        // field. The credential is global, which is why the constructor saves it first and the
        // destructor puts it back.
        SetSecurityEventCredential({L"", L"", L"", L"", 99});
    }
    ~SecurityEventIdentityTest() override { SetSecurityEventCredential(m_saved); }

    daxfake::FakeSecurityGateway m_gateway;
    SecurityEventSettings m_settings;
    SecurityEventCredential m_saved;
};

TEST_F(SecurityEventIdentityTest, BoundLibraryGivesTheSessionId)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    library.SetSessionId("sess-start");
    ASSERT_TRUE(Bind());
    // Only ati comes from the binding. The key expected below is the one in the settings, which
    // deliberately differs from the 23456789 used for reports.
    KeepSecurityEventIdentity(m_binding, m_settings);
    const SecurityEventCredential credential = CurrentSecurityEventCredential();
    EXPECT_EQ(credential.ati, L"sess-start");
    EXPECT_EQ(credential.userIp, L"1.2.3.4");
    EXPECT_EQ(credential.appKey, L"87654321");
    EXPECT_EQ(credential.secret, L"gw-secret");
    EXPECT_EQ(credential.timeOffset, 0);
}

TEST_F(SecurityEventIdentityTest, MissingLibraryLeavesAtiEmpty)
{
    EXPECT_FALSE(Bind());
    KeepSecurityEventIdentity(m_binding, m_settings);
    EXPECT_EQ(CurrentSecurityEventCredential().ati, L"");
    EXPECT_EQ(CurrentSecurityEventCredential().userIp, L"1.2.3.4");
}

class PublicIpTest : public ::testing::Test {
protected:
    PublicIpTest()
    {
        m_settings.m_ipEcho = m_gateway.Url("/dyndns/getip");
        m_settings.m_ipVendor = m_gateway.Url("/getip");
        m_settings.m_ipConnectTimeout = 1s;
        m_settings.m_ipTransferTimeout = 300ms;
    }
    daxfake::FakeSecurityGateway m_gateway;
    SecurityEventSettings m_settings;
};

TEST_F(PublicIpTest, FirstSuccessfulReplyDecides)
{
    // A 200 reply from the echo path is final even if no address is left after filtering, so
    // "unknown" gives an empty result. A status of 404 or 500, or a reply slower than the 300 ms
    // transfer limit, passes the question to the vendor path.
    const struct {
        const char* note;
        daxfake::IpAnswer echo;
        daxfake::IpAnswer vendor;
        const wchar_t* address;
        int vendorHits;
    } cases[] = {
        {"echo with blanks and a line break",
         {200, "  1.2.3.4\n"},
         {200, "9.9.9.9"},
         L"1.2.3.4",
         0},
        {"echo without digits: empty, vendor not asked",
         {200, "unknown"},
         {200, "9.9.9.9"},
         L"",
         0},
        {"echo fails: the vendor's", {500, "x"}, {200, "ip=5.6.7.8;"}, L"5.6.7.8", 1},
        {"echo too slow: the vendor's", {200, "1.1.1.1", 1000ms}, {200, "5.6.7.8"}, L"5.6.7.8", 1},
        {"both fail", {404, ""}, {503, ""}, L"", 1},
    };
    // The gateway counts hits over the whole test, so the expected number is a running total: 0,
    // 0, 1, 2, 3 after the five rows.
    int vendorHits = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_gateway.SetIpAnswer("/dyndns/getip", row.echo);
        m_gateway.SetIpAnswer("/getip", row.vendor);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(GetPublicIp(m_settings), row.address);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
        vendorHits += row.vendorHits;
        EXPECT_EQ(m_gateway.HitsOf("/getip"), vendorHits);
    }
}

TEST(PublicIpAddressTest, OnlyDigitsAndDotsStay)
{
    EXPECT_EQ(KeepAddressCharacters("  1.2.3.4\r\n"), L"1.2.3.4");
    EXPECT_EQ(KeepAddressCharacters("<b>10.0.0.1</b>"), L"10.0.0.1");
    // The filter works character by character and does not check that the result is an address:
    // from this IPv6 text only 8, 0 and 1 remain.
    EXPECT_EQ(KeepAddressCharacters("fe80::1"), L"801");
    EXPECT_EQ(KeepAddressCharacters(""), L"");
}

} // namespace
