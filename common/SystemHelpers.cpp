/*
 * Offers small system services that share one piece of state, the clipboard writer, guarded by a
 * mutex. To start a program, the parameter text goes through the string parser into an argument
 * vector, the process is spawned, and its end is polled for until the time runs out. A child that
 * is still running then passes to a detached thread that collects it.
 */
#include "common/SystemHelpers.h"

#include "common/FilePath.h"
#include "common/StringParser.h"
#include "common/TextConversion.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::mutex s_clipboardMutex;
ClipboardWriter s_clipboardWriter;

std::vector<std::string> SplitParameters(const std::wstring& parameters)
{
    StringParserOptions options = DefaultParserOptions(L' ');
    options.collapseSeparators = 1;
    CStringParser parser;
    std::vector<std::string> arguments;
    int count = parser.Parse(parameters, options);
    for (int i = 0; i < count; ++i) {
        // Collapsing handles runs of blanks between arguments, but a leading blank still yields an
        // empty token, which is dropped here, as is an argument written as "".
        if (!parser.Token(i).empty())
            arguments.push_back(WideToUtf8A(parser.Token(i)));
    }
    return arguments;
}

} // namespace

int OsVersionCodeOf(int major, int minor)
{
    if (major < 5)
        return 0;
    if (major == 5 && minor >= 0 && minor <= 2)
        return minor == 0 ? 0 : 50 + minor;
    if (major == 6 && (minor == 0 || minor == 1))
        return 60 + minor;
    return kOsVersionOther;
}

int GetOsVersionCode()
{
    return kOsVersionOther;
}

int RunElevatedAndWait(int versionCode, const std::wstring& program, const std::wstring& parameters,
                       int waitMs)
{
    if (program.empty())
        return ENOENT;
    // The argument vector holds bare pointers into path and arguments, so both must stay alive and
    // unchanged until the spawn has returned.
    const std::string path = Utf8Path(program).native();
    std::vector<std::string> arguments = SplitParameters(parameters);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Hidden, as the installer window was: no terminal streams of ours.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // A program name without a slash is looked up in PATH. The error code is the return value;
    // errno is not used.
    int error = posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return error;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        // A result of 0 means the child is still running. Errors other than an interruption, such
        // as no child left to wait for, also end the wait.
        if (done == pid || (done < 0 && errno != EINTR))
            return 0; // the exit code is not used
        // Checked after waitpid, so that even a waitMs of 0 looks at the child once.
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still running: leave it, but reap it when it ends so no zombie stays.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

void SetClipboardWriter(ClipboardWriter writer)
{
    std::lock_guard lock(s_clipboardMutex);
    s_clipboardWriter = std::move(writer);
}

void CopyTextToClipboard(void* owner, const char* text)
{
    if (text && *text)
        CopyTextToClipboard(owner, AnsiToWide(text));
}

void CopyTextToClipboard(void*, const std::wstring& text)
{
    if (text.empty())
        return;
    // The writer runs with the lock held, so it must not call SetClipboardWriter or copy a text
    // itself: the mutex is not recursive.
    std::lock_guard lock(s_clipboardMutex);
    if (s_clipboardWriter)
        s_clipboardWriter(text);
}

ScreenRect GetCenteredScreenRect(int screenWidth, int screenHeight)
{
    // A screen of 1920 by 1080 gives 1440 by 810, placed from (240, 135) to (1680, 945).
    const int width = screenWidth * 3 / 4;
    const int height = screenHeight * 3 / 4;
    ScreenRect rect;
    rect.left = (screenWidth - width) / 2;
    rect.top = (screenHeight - height) / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

int BroadcastThemeProc(IWindowMessageTarget* child, const int* themeCommandId)
{
    if (child && themeCommandId)
        child->SendWindowMessage(kThemeChangeMessage, static_cast<uintptr_t>(*themeCommandId), 0);
    return 1;
}
