/*
 * Checks the system helpers by effects that can be observed: files made by a started process,
 * elapsed time, text handed to a clipboard writer and messages recorded by a fake window. The
 * clipboard writer is a setting that outlasts the call installing it, so the test that sets one
 * takes it out again before the vector it captures goes out of scope.
 */
#include "common/SystemHelpers.h"

#include "tests/support/TestData.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(SystemHelpersTest, OsVersionCodes)
{
    struct Case {
        int major;
        int minor;
        int code;
    };
    // From 5.1 to 6.1 the listed codes are major * 10 + minor, so 5.2 gives 52. Versions 4.0 and
    // 5.0 give 0, and pairs outside the known set, such as 5.3 or 10.0, fall to kOsVersionOther.
    const std::vector<Case> cases = {
        {4, 0, 0},
        {5, 0, 0},
        {5, 1, 51},
        {5, 2, 52},
        {6, 0, 60},
        {6, 1, 61},
        {6, 2, kOsVersionOther},
        {10, 0, kOsVersionOther},
        {5, 3, kOsVersionOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        EXPECT_EQ(OsVersionCodeOf(c.major, c.minor), c.code);
    }
    EXPECT_EQ(GetOsVersionCode(), kOsVersionOther);
}

TEST(SystemHelpersTest, RunElevatedAndWaitStartsWithoutAShell)
{
    auto dir = daxtest::MakeTempDir("run");
    auto made = dir / "made by touch";
    auto literal = dir / "$HOME";
    // Quotes group a parameter with a blank; a shell would expand $HOME.
    EXPECT_EQ(RunElevatedAndWait(60, L"touch", L"\"" + made.wstring() + L"\" " + literal.wstring()),
              0);
    EXPECT_TRUE(std::filesystem::exists(made));
    EXPECT_TRUE(std::filesystem::exists(literal));

    EXPECT_NE(RunElevatedAndWait(51, L"/no/such/installer", L""), 0);
    EXPECT_NE(RunElevatedAndWait(60, L"", L""), 0);
    std::filesystem::remove_all(dir);
}

TEST(SystemHelpersTest, RunElevatedAndWaitGivesUpAfterTheWait)
{
    auto start = std::chrono::steady_clock::now();
    // The wait of 50 runs out long before the five-second sleep ends, and that still counts as a
    // successful start.
    EXPECT_EQ(RunElevatedAndWait(60, L"sleep", L"5", 50), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(SystemHelpersTest, ClipboardGetsOnlyRealText)
{
    std::vector<std::wstring> copied;
    SetClipboardWriter([&](const std::wstring& text) {
        copied.push_back(text);
        return true;
    });
    // D6 D0 is 中 in code page 936, so the narrow overload has to decode before the writer receives
    // wide text.
    CopyTextToClipboard(nullptr, "\xD6\xD0 text");
    CopyTextToClipboard(nullptr, "");
    CopyTextToClipboard(nullptr, nullptr);
    CopyTextToClipboard(nullptr, std::wstring(L"€😀\r\n中"));
    CopyTextToClipboard(nullptr, std::wstring());
    // Without a writer the next call must do nothing, which the two recorded texts confirm.
    SetClipboardWriter(nullptr);
    CopyTextToClipboard(nullptr, "no clipboard");
    EXPECT_EQ(copied, (std::vector<std::wstring>{L"中 text", L"€😀\r\n中"}));
}

TEST(SystemHelpersTest, CenteredScreenRect)
{
    // The expected rectangle is 1024 by 576 with equal margins: (1366 - 1024) / 2 = 171 and (768 -
    // 576) / 2 = 96.
    ScreenRect rect = GetCenteredScreenRect(1366, 768);
    EXPECT_EQ(rect.left, 171);
    EXPECT_EQ(rect.top, 96);
    EXPECT_EQ(rect.right, 1195);
    EXPECT_EQ(rect.bottom, 672);
}

TEST(SystemHelpersTest, BroadcastThemeProcSendsTheThemeMessage)
{
    struct Recorder : IWindowMessageTarget {
        void SendWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override
        {
            calls.push_back({message, wParam, lParam});
        }
        struct Call {
            unsigned message;
            uintptr_t wParam;
            intptr_t lParam;
        };
        std::vector<Call> calls;
    } child;
    const int theme = 32790;
    EXPECT_EQ(BroadcastThemeProc(&child, &theme), 1);
    ASSERT_EQ(child.calls.size(), 1u);
    EXPECT_EQ(child.calls[0].message, 0x1398u);
    EXPECT_EQ(child.calls[0].wParam, 32790u);
    EXPECT_EQ(child.calls[0].lParam, 0);
    EXPECT_EQ(BroadcastThemeProc(nullptr, &theme), 1);
}
