/*
 * Checks the client from two sides: one test shows a main frame inside the test program, the
 * others start copies of the built executable and watch them from outside. ProgramCopy gives a
 * copy its own program and working folder, spawns it, and kills what still runs when it goes out
 * of scope. The process tests wait for a known line in the copy's log before they act, because the
 * line proves how far the start has come. After that they send signals or start a second process,
 * and judge by wait status, log and files left behind.
 */
#include "app/core/StartUp.h"
#include "tests/support/FileText.h"
#include "tests/support/TestData.h"
#include "ui/MainFrame.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <wx/app.h>
#include <wx/display.h>

// posix_spawn takes the environment explicitly; passing this one lets the copies inherit the
// environment of the test program. POSIX leaves the declaration to the program that uses it.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// Waits up to ten seconds for the file to hold the text.
bool WaitForText(const std::filesystem::path& file, const std::string& text)
{
    // The steady clock keeps the limit at ten seconds even if the system time is changed
    // meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (daxtest::ReadFileText(file).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// One copy of the executable in its own program folder, started in a
// working folder of its own and ended by the test.
class ProgramCopy {
public:
    // Two copies need different roots: copy_file fails when the target already exists. The working
    // folder must exist before Start, since the child changes into it.
    explicit ProgramCopy(const std::filesystem::path& root)
        : m_programFolder(root / "program"), m_workFolder(root / "work")
    {
        std::filesystem::create_directories(m_programFolder);
        std::filesystem::create_directories(m_workFolder);
        std::filesystem::copy_file(DAX_CLIENT_EXECUTABLE, m_programFolder / "DaxClient");
    }
    ~ProgramCopy()
    {
        // With WNOHANG, 0 means the child still runs and has to be killed. A child that ended by
        // itself is reaped by this same call, and one already reaped by WaitForEnd gives -1 and is
        // left alone. The test for a positive pid matters because kill with -1 would signal every
        // process it may reach.
        for (pid_t pid : m_running)
            if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                // Waits for the killed child so that it does not remain as a zombie and no longer
                // uses the folders the test removes next.
                waitpid(pid, nullptr, 0);
            }
    }

    /// Starts the copy with the given working folder (its own by default).
    pid_t Start(const std::filesystem::path& workFolder = {})
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const auto cwd = workFolder.empty() ? m_workFolder : workFolder;
        // The folder change happens in the child alone, so the test program's own working folder
        // stays as it is. It takes place before the program path is resolved, so that path has to
        // be absolute.
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        const std::string program = (m_programFolder / "DaxClient").string();
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = -1;
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // Remembered so that the destructor can end this process, also when an assertion leaves
        // the test early.
        m_running.push_back(pid);
        return pid;
    }

    /// Waits up to ten seconds for the process to end; its wait status, or -1.
    static int WaitForEnd(pid_t pid)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        int status = 0;
        // The loop runs while waitpid returns 0, that is, while the child is alive. The result is
        // the raw wait status, to be read with WIFEXITED, WEXITSTATUS, WIFSIGNALED or WTERMSIG.
        // The child is reaped here, so its pid must not be signalled afterwards.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            std::this_thread::sleep_for(10ms);
        }
        return status;
    }

    // The text is matched exactly as the program writes it, including its spelling.
    bool WaitUntilRunning() { return WaitForText(Log(), "verson: "); }
    // The crash handler is installed after the system database opens; the
    // decryption kit's line comes after it.
    bool WaitUntilCrashHandlerIsInstalled()
    {
        return WaitForText(Log(), "CAlibabaProtect::GetSDKDirectoryPath");
    }
    // The log appears in the folder the process was started in, not beside the executable; with a
    // different folder passed to Start, it has to be looked for there.
    std::filesystem::path Log() const { return m_workFolder / "daxclient.log"; }
    const std::filesystem::path& ProgramFolder() const { return m_programFolder; }

private:
    std::filesystem::path m_programFolder;
    std::filesystem::path m_workFolder;
    std::vector<pid_t> m_running;
};

TEST(MainFrameGuiTest, IsShownOnThreeQuartersOfTheScreenCentred)
{
    auto* frame = new CMainFrame();
    frame->ShowCentredOnScreen();
    // Size and position are settled by events from the window system, so several rounds are
    // handled before the window is measured.
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // The expected rectangle comes from the program's own calculation for this screen, so the test
    // holds on screens of different sizes.
    const FrameRect expected = MainFrameRect(screen.GetWidth(), screen.GetHeight());
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), L"Orvane软件【淘宝】");
    EXPECT_EQ(frame->GetSize(), wxSize(expected.width, expected.height));
    EXPECT_EQ(frame->GetPosition(), wxPoint(expected.left, expected.top));
    frame->Destroy();
    wxTheApp->Yield(true);
}

// The copies are local variables of the test bodies, so their destructors have ended the processes
// before TearDown removes the folder tree.
class ProgramGuiTest : public testing::Test {
protected:
    std::filesystem::path m_root = daxtest::MakeTempDir("program");
    void TearDown() override { std::filesystem::remove_all(m_root); }
};

TEST_F(ProgramGuiTest, StartsFromAFreshFolderAndShutsDownInOrderOnRequest)
{
    ProgramCopy copy(m_root);
    const pid_t pid = copy.Start();
    ASSERT_TRUE(copy.WaitUntilRunning()) << daxtest::ReadFileText(copy.Log());
    // The program folder held nothing but the executable before the start, so these folders must
    // have been made by the program.
    for (const char* folder : {"reportstate", "SystemTemplates", "Temp"})
        EXPECT_TRUE(std::filesystem::is_directory(copy.ProgramFolder() / folder)) << folder;

    // SIGTERM has to lead to a normal exit with code 0; a process simply killed by the signal
    // would fail the WIFEXITED check.
    kill(pid, SIGTERM);
    const int status = ProgramCopy::WaitForEnd(pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = daxtest::ReadFileText(copy.Log());
    const auto start = log.find("orvanesoft start log");
    const auto version = log.find("CRIT : verson: 20260623112233456");
    // No decryption kit here: its failure is logged and the program runs on.
    const auto kit = log.find("CAlibabaProtect::GetSDKDirectoryPath Load AliSafePath.dll error");
    const auto close = log.find("orvanesoft close log");
    // Testing the last position is enough. A text that is not found has the position npos, the
    // largest value, so if one of the earlier three were absent, the comparison with its successor
    // below would fail.
    ASSERT_NE(close, std::string::npos) << log;
    EXPECT_LT(start, version);
    EXPECT_LT(version, kit);
    EXPECT_LT(kit, close);
}

TEST_F(ProgramGuiTest, SecondStartFromTheSameFolderTouchesNothingButACopyElsewhereRuns)
{
    ProgramCopy first(m_root / "a");
    ProgramCopy elsewhere(m_root / "b");
    first.Start();
    elsewhere.Start();
    // The first copy must be up before the second start from its folder, otherwise the two could
    // race and the wrong one might be turned away.
    ASSERT_TRUE(first.WaitUntilRunning());
    ASSERT_TRUE(elsewhere.WaitUntilRunning());

    // The second start shows its message and waits for the user; it must not
    // have set up a log, so its own working folder stays empty.
    const auto secondWork = m_root / "second-work";
    std::filesystem::create_directories(secondWork);
    // Started through the same ProgramCopy, so the program folder is shared while the working
    // folder is new. The pid joins first's list and is ended by its destructor.
    const pid_t second = first.Start(secondWork);
    std::this_thread::sleep_for(1500ms);
    // 0 from waitpid means that the process is still there, waiting at its message; had it ended,
    // its pid would be returned.
    EXPECT_EQ(waitpid(second, nullptr, WNOHANG), 0) << "the second start ended without asking";
    EXPECT_TRUE(std::filesystem::is_empty(secondWork));
}

TEST_F(ProgramGuiTest, FatalSignalLeavesACrashReportInTheProgramFolder)
{
    ProgramCopy copy(m_root);
    const pid_t pid = copy.Start();
    // A signal sent before the handler is in place would end the process without a report.
    ASSERT_TRUE(copy.WaitUntilCrashHandlerIsInstalled());
    kill(pid, SIGSEGV);
    const int status = ProgramCopy::WaitForEnd(pid);
    // Even after the report is written the process must end by the signal itself, so that whoever
    // started it sees a crash and not an ordinary exit.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    std::string report;
    // The name of the report is not fixed here, so it is found by its extension. Without such a
    // file the text stays empty and both searches below fail.
    for (const auto& entry : std::filesystem::directory_iterator(copy.ProgramFolder()))
        if (entry.path().extension() == ".dmp")
            report = daxtest::ReadFileText(entry.path());
    EXPECT_NE(report.find("signal: 11 (SIGSEGV)"), std::string::npos) << report;
    EXPECT_NE(report.find("backtrace:"), std::string::npos) << report;
}

} // namespace
