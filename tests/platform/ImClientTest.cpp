/*
 * Runs OpenImMessageUrl with a script as the browser program; the script records its arguments, so
 * the test sees what was really passed on.
 */
#include "platform/ImClient.h"

#include "tests/support/FakeProgram.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class ImClientTest : public testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir = daxtest::MakeTempDir("imclient");
    SystemSettings m_settings;
};

} // namespace

TEST_F(ImClientTest, OnlyImMessageAddressesReachTheBrowserProgram)
{
    const auto browser = daxtest::WriteArgumentRecorder(m_dir / "browser", m_dir / "args");
    m_settings.SetBrowserProgram(browser.string());
    // "aliim:" has the scheme but nothing after it.
    for (const char* refused : {"https://example.com/", "file:///etc/passwd", "aliim:", "Ali"})
        EXPECT_FALSE(OpenImMessageUrl(refused, m_settings)) << refused;
    // The capital A shows that case does not matter; the escapes and $(id) must arrive as written,
    // in one argument.
    const std::string address = "Aliim:sendmsg?uid=cntaobao%E5%B0%8F&openUid=$(id)";
    ASSERT_TRUE(OpenImMessageUrl(address, m_settings));
    EXPECT_EQ(daxtest::WaitForRecordedArguments(m_dir / "args"), std::vector<std::string>{address});
}
