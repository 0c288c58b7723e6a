/*
 * Tests the start check from the HTTP reply to the decision, and then the launch of the updater. A
 * fake server supplies the version file; FetchVersionFile, ReadVersionReply and DecideStartCheck
 * run in that order on its reply. For the launch, a small recorder program takes the updater's
 * place and writes its arguments to a file, so that file shows whether it was started and with
 * what.
 */
#include "app/core/VersionFetch.h"

#include "common/Digest.h"
#include "common/VersionCheck.h"
#include "tests/fakes/FakeVersionServer.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

namespace {

// Stands for the running program's version. The row with the same digits is current, the row with
// a later stamp is offered as an update.
constexpr const wchar_t* kStamp = L"20260623112233456";

TEST(VersionFetchTest, EachReplyOfTheServerLeadsToItsDecision)
{
    daxfake::FakeVersionServer server;
    using daxfake::FakeVersionServer;
    // Rows with status 0 are judged by their body, while 500 and 404 end as a failed fetch. The
    // row with a capital C shows that states are matched by exact case, and the huge body is one
    // byte over the limit.
    struct Case {
        const char* note;
        std::string body;
        int status;
        int result;
    };
    const Case cases[] = {
        {"current", FakeVersionServer::VersionFile("open", "20260623112233456"), 0,
         VersionCheckResult::Current},
        {"new version", FakeVersionServer::VersionFile("open", "20270101000000000"), 0,
         VersionCheckResult::UpdateOffer},
        {"notice", FakeVersionServer::VersionFile("warn", "1"), 0, VersionCheckResult::Notice},
        {"withdrawn", FakeVersionServer::VersionFile("close", "1"), 0,
         VersionCheckResult::Withdrawn},
        {"unknown state", FakeVersionServer::VersionFile("Close", "1"), 0,
         VersionCheckResult::OtherState},
        {"empty body", "", 0, VersionCheckResult::NotXml},
        {"not XML", "<html>gateway", 0, VersionCheckResult::NotXml},
        {"huge", std::string(kMaxVersionFileBytes + 1, '<'), 0, VersionCheckResult::NotXml},
        {"server error", "", 500, VersionCheckResult::FetchFailed},
        {"missing file", "", 404, VersionCheckResult::FetchFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        server.SetBody(c.body);
        server.SetStatus(c.status);
        const VersionFileRead read = ReadVersionReply(FetchVersionFile(server.Url()));
        EXPECT_EQ(DecideStartCheck(read, kStamp).result, c.result);
    }
    // One request per row: a failed fetch is not repeated, and no row is decided without asking
    // the server.
    EXPECT_EQ(server.Hits(), static_cast<int>(std::size(cases)));
}

TEST(VersionFetchTest, UnreachableServerIsAFailedFetch)
{
    std::string address;
    {
        // The server stops at the end of the block. Its address was valid a moment ago, but
        // nothing answers there now.
        daxfake::FakeVersionServer gone;
        address = gone.Url();
    }
    EXPECT_FALSE(FetchVersionFile(address).has_value());
}

class UpdaterTest : public testing::Test {
protected:
    // Members are initialised in the order of declaration, so m_folder must stay ahead of
    // m_record, which is built from it.
    std::filesystem::path m_folder = daxtest::MakeTempDir("updater");
    std::filesystem::path m_record = m_folder / "arguments";
    const std::string m_address = "https://updates.example.test/topclient/version.xml";

    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path WriteUpdater()
    {
        return daxtest::WriteArgumentRecorder(m_folder / kUpdaterFileName, m_record);
    }
};

TEST_F(UpdaterTest, StartsWithTheAddressAsItsOnlyArgument)
{
    WriteUpdater();
    ASSERT_TRUE(LaunchUpdater(m_folder, m_address, ""));
    // The updater is a process of its own and may write its record after LaunchUpdater has
    // returned, hence the wait. An empty digest, as passed above, skips the comparison.
    EXPECT_EQ(daxtest::WaitForRecordedArguments(m_record), std::vector<std::string>{m_address});
}

TEST_F(UpdaterTest, ChecksTheNamedDigestBeforeStarting)
{
    const std::string digest = Md5HexOfFile(WriteUpdater().c_str());
    std::string upper = digest;
    // The digest is accepted in capitals too. The cast to unsigned char is needed because toupper
    // is undefined for negative values.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(LaunchUpdater(m_folder, m_address, upper));
    EXPECT_EQ(daxtest::WaitForRecordedArguments(m_record).size(), 1u);

    // Drops the record of the first start; otherwise the last check would find it and could not
    // tell that the second launch was refused.
    std::filesystem::remove(m_record);
    EXPECT_FALSE(LaunchUpdater(m_folder, m_address, "00000000000000000000000000000000"));
    EXPECT_FALSE(std::filesystem::exists(m_record));
}

TEST_F(UpdaterTest, RefusesMissingProgramsAndAddressesOtherThanWeb)
{
    EXPECT_FALSE(LaunchUpdater(m_folder, m_address, "")); // no updater in the folder
    EXPECT_FALSE(LaunchUpdater(m_folder, m_address, "d41d8cd98f00b204e9800998ecf8427e"));
    // From here the updater exists, so the refusals below are due to the address and not to a
    // missing program.
    WriteUpdater();
    for (const char* address : {"file:///etc/passwd", "--help", ""}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(LaunchUpdater(m_folder, address, ""));
    }
    EXPECT_FALSE(std::filesystem::exists(m_record));
}

} // namespace
