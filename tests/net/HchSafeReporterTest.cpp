/*
 * Exercises a reporter object that reports a login as part of binding and a logout as part of
 * unbinding, and the start-up step that fills an event credential from it. The fake library, its
 * session id and its scripted answers must therefore be ready before Bind, since the first report
 * goes out inside that call. Reporter and credential belong to the fixture, so nothing has to be
 * restored between tests. The last tests cover the lookup of the public address, which supplies
 * the credential's userIp.
 */
#include "net/HchSafeReporter.h"

#include "net/PublicIp.h"
#include "net/SecurityEventStartUp.h"
#include "net/SecurityEvents.h"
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

class HchSafeReporterTest : public ::testing::Test {
protected:
    HchSafeReporterTest() : m_dir(daxtest::MakeTempDir("hchsafe")) {}
    ~HchSafeReporterTest() override
    {
        // Unbinding comes first so that the library is let go before its file is deleted. It also
        // runs after tests that never bound or have already unbound, so it has to cope with an
        // empty reporter.
        m_reporter.Unbind();
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path In(const char* name) const { return m_dir / name; }
    // A helper program that records its arguments, or one that never ends.
    std::filesystem::path Helper(bool hangs = false)
    {
        if (!hangs)
            return daxtest::WriteArgumentRecorder(In("aliedit.exe"), In("helper-ran"));
        std::ofstream(In("aliedit.exe")) << "#!/bin/sh\nsleep 5\n";
        std::filesystem::permissions(In("aliedit.exe"), std::filesystem::perms::owner_all);
        return In("aliedit.exe");
    }
    bool Bind(std::chrono::milliseconds helperTimeout = 5s)
    {
        // The helper path is passed whether or not a test has written that file; a missing helper
        // matters only once the library answers 3.
        return m_reporter.Bind(In("HchSafe.dll"), "23456789", In("aliedit.exe"), helperTimeout);
    }

    std::filesystem::path m_dir;
    HchSafeReporter m_reporter;
};

TEST_F(HchSafeReporterTest, MissingLibraryLeavesTheBindingEmpty)
{
    EXPECT_FALSE(Bind());
    EXPECT_FALSE(m_reporter.IsBound());
    EXPECT_EQ(m_reporter.SessionId(), "");
    // Without a library a report gives 1 and leaves the helper alone, so callers get an ordinary
    // answer instead of an error.
    EXPECT_EQ(m_reporter.ReportAction("login"), 1);
    EXPECT_FALSE(m_reporter.HelperTried());
}

TEST_F(HchSafeReporterTest, BindReadsTheSessionIdAndReportsLoginThenLogout)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    library.SetSessionId("sess-42");
    ASSERT_TRUE(Bind());
    EXPECT_EQ(m_reporter.SessionId(), "sess-42");
    // Unbind sends the logout while the library is still loaded, and only then is the session id
    // emptied. The logout line below still carries sess-42 for that reason.
    m_reporter.Unbind();
    EXPECT_EQ(library.Reports(),
              (std::vector<std::string>{"sess-42|23456789|login", "sess-42|23456789|logout"}));
    EXPECT_EQ(library.PlainReports(), 0) << "SyncReportAction is looked up, never called";
    EXPECT_EQ(m_reporter.SessionId(), "");
}

TEST_F(HchSafeReporterTest, OverlongSessionIdIsCutToTheBuffer)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    // An id of 400 characters is longer than the buffer. What remains is one character less than
    // kSessionIdSize, which leaves room for the terminating zero.
    library.SetSessionId(std::string(400, 's'));
    ASSERT_TRUE(Bind());
    EXPECT_EQ(m_reporter.SessionId(), std::string(HchSafeReporter::kSessionIdSize - 1, 's'));
}

TEST_F(HchSafeReporterTest, WithoutAppKeyNothingIsReported)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    // Binding succeeds with an empty key, but neither the login inside Bind nor the explicit
    // report reaches the library.
    ASSERT_TRUE(m_reporter.Bind(In("HchSafe.dll"), "", In("aliedit.exe"), 1s));
    EXPECT_EQ(m_reporter.ReportAction("login"), 1);
    EXPECT_TRUE(library.Reports().empty());
}

TEST_F(HchSafeReporterTest, AnswerThreeRunsTheHelperOncePerProcess)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    Helper();
    // Both answers go to the login sent by Bind: 3 starts the helper and causes a repetition,
    // which then receives 7.
    library.Script(3); // login
    library.Script(7); // its repetition
    ASSERT_TRUE(Bind());
    EXPECT_EQ(daxtest::WaitForRecordedArguments(In("helper-ran")),
              (std::vector<std::string>{In("aliedit.exe").string(), "/S"}));
    EXPECT_TRUE(m_reporter.HelperTried());
    std::filesystem::remove(In("helper-ran"));

    // The helper was already tried, so this 3 leads straight to the repeated report, and the
    // second 3 is returned without another round. Login and logout make two reports each, four in
    // all.
    library.Script(3);
    library.Script(3);
    EXPECT_EQ(m_reporter.ReportAction("logout"), 3) << "the repeated report's answer";
    // Gives a wrongly started helper time to write its record before the check that there is none.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(In("helper-ran"))) << "no second start";
    EXPECT_EQ(library.Reports().size(), 4u);
}

TEST_F(HchSafeReporterTest, HelperThatNeverEndsIsWaitedForBoundedly)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    Helper(true);
    library.Script(3);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Bind(300ms));
    // The helper sleeps for 5 s, so a Bind that waited for its end could not finish below this
    // limit; 300 ms is the wait it was allowed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(library.Reports().size(), 2u) << "reported again after the wait";
}

TEST_F(HchSafeReporterTest, MissingHelperStillRepeatsTheReport)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    library.Script(3);
    library.Script(5);
    ASSERT_TRUE(Bind());
    EXPECT_EQ(library.Reports().size(), 2u);
    // A failed start counts as a try, so the reporter does not attempt it again at the next answer
    // of 3.
    EXPECT_TRUE(m_reporter.HelperTried());
}

// Start-up: the binding, then the credential every event reads.
class SecurityEventStartUpTest : public HchSafeReporterTest {
protected:
    SecurityEventStartUpTest()
    {
        // The base fixture is already built here, so In() can be used. Two different keys are set
        // on purpose: m_topAppKey goes into the reports and m_appKey into the credential, and a
        // mix-up would show in the tests.
        m_settings.m_auditLibrary = In("HchSafe.dll");
        m_settings.m_auditHelper = In("aliedit.exe");
        m_settings.m_appKey = L"87654321";
        m_settings.m_secret = L"gw-secret";
        m_settings.m_topAppKey = L"23456789";
        m_settings.m_ipEcho = m_gateway.Url("/dyndns/getip");
        m_settings.m_ipVendor = m_gateway.Url("/getip");
        m_gateway.SetIpAnswer("/dyndns/getip", {200, "  1.2.3.4\r\n"});
    }
    daxfake::FakeSecurityGateway m_gateway;
    SecurityEventSettings m_settings;
    // The 99 is there to be overwritten: a timeOffset of 0 after start-up shows that the field was
    // really set.
    SecurityEventCredential m_credential{L"", L"", L"", L"", 99};
};

TEST_F(SecurityEventStartUpTest, LibraryPresentFillsTheCredential)
{
    FakeHchSafeLibrary library(In("HchSafe.dll"));
    library.SetSessionId("sess-start");
    // Start-up binds the reporter, which sends the login, and then copies the session id and the
    // address into the credential. No logout appears in the list because the reporter stays bound.
    StartSecurityEvents(m_reporter, m_credential, m_settings);
    EXPECT_EQ(m_credential.ati, L"sess-start");
    EXPECT_EQ(m_credential.userIp, L"1.2.3.4");
    EXPECT_EQ(m_credential.appKey, L"87654321");
    EXPECT_EQ(m_credential.secret, L"gw-secret");
    EXPECT_EQ(m_credential.timeOffset, 0);
    EXPECT_EQ(library.Reports(), (std::vector<std::string>{"sess-start|23456789|login"}));
}

TEST_F(SecurityEventStartUpTest, LibraryAbsentLeavesAtiEmpty)
{
    // A missing library costs only the ati; the address is still looked up and stored.
    StartSecurityEvents(m_reporter, m_credential, m_settings);
    EXPECT_FALSE(m_reporter.IsBound());
    EXPECT_EQ(m_credential.ati, L"");
    EXPECT_EQ(m_credential.userIp, L"1.2.3.4");
}

class PublicIpTest : public ::testing::Test {
protected:
    PublicIpTest()
    {
        m_settings.m_ipEcho = m_gateway.Url("/dyndns/getip");
        m_settings.m_ipVendor = m_gateway.Url("/getip");
        m_settings.m_ipConnectTimeout = 1s;
        // Must stay below the 1000 ms delay of the slow row in the table, or that row would no
        // longer time out.
        m_settings.m_ipTransferTimeout = 300ms;
    }
    daxfake::FakeSecurityGateway m_gateway;
    SecurityEventSettings m_settings;
};

TEST_F(PublicIpTest, FirstSuccessfulReplyDecides)
{
    // The vendor is asked only if the echo request fails or times out. A 200 reply without digits
    // counts as an answer, so it yields an empty address and no vendor hit.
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
    int vendorHits = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_gateway.SetIpAnswer("/dyndns/getip", row.echo);
        m_gateway.SetIpAnswer("/getip", row.vendor);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(GetPublicIp(m_settings), row.address);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
        // Hits add up over the rows because one gateway serves them all, so the total is compared
        // rather than the row's own number.
        vendorHits += row.vendorHits;
        EXPECT_EQ(m_gateway.HitsOf("/getip"), vendorHits);
    }
}

TEST(PublicIpAddressTest, OnlyDigitsAndDotsStay)
{
    EXPECT_EQ(KeepAddressCharacters("  1.2.3.4\r\n"), L"1.2.3.4");
    EXPECT_EQ(KeepAddressCharacters("<b>10.0.0.1</b>"), L"10.0.0.1");
    // Letters and colons are dropped singly, which turns this text into 801; the function filters
    // and does not validate.
    EXPECT_EQ(KeepAddressCharacters("fe80::1"), L"801");
    EXPECT_EQ(KeepAddressCharacters(""), L"");
}

} // namespace
