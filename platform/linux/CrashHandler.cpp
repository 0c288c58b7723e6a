#include "platform/CrashHandler.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kNameSize = sizeof("daxclient_20261220080509.dmp");
constexpr int kMaxFrames = 64;

char s_folder[4096];
size_t s_folderLength = 0;
long s_utcOffset = 0;
volatile sig_atomic_t s_terminateCalled = 0;
char s_terminateCause[256];
char s_alternateStack[64 * 1024];

// Fixed-width decimal digits, written from the right.
void PutDigits(char* out, int width, int64_t value)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
}

// Civil date of a day count since 1970-01-01 (Howard Hinnant's algorithm);
// plain arithmetic, so the signal handler may use it.
void CivilFromDays(int64_t days, int64_t& year, int& month, int& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

// "daxclient_%04d%02d%02d%02d%02d%02d.dmp" with a terminating zero.
void FormatName(int64_t localSeconds, char (&out)[kNameSize])
{
    int64_t days = localSeconds / 86400;
    int64_t secondOfDay = localSeconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    int64_t year;
    int month, day;
    CivilFromDays(days, year, month, day);
    std::memcpy(out, "daxclient_", 10);
    PutDigits(out + 10, 4, year);
    PutDigits(out + 14, 2, month);
    PutDigits(out + 16, 2, day);
    PutDigits(out + 18, 2, secondOfDay / 3600);
    PutDigits(out + 20, 2, secondOfDay / 60 % 60);
    PutDigits(out + 22, 2, secondOfDay % 60);
    std::memcpy(out + 24, ".dmp", 5);
}

void Write(int fd, const char* text)
{
    size_t length = std::strlen(text);
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= size_t(written);
    }
}

void WriteHex(int fd, uintptr_t value)
{
    char text[2 + 2 * sizeof(value) + 1] = "0x";
    for (int i = 2 * int(sizeof(value)) - 1; i >= 0; --i, value >>= 4)
        text[2 + i] = "0123456789abcdef"[value & 0xF];
    text[sizeof(text) - 1] = '\0';
    Write(fd, text);
}

void WriteDecimal(int fd, int value)
{
    char text[12];
    int i = sizeof(text) - 1;
    text[i] = '\0';
    do
        text[--i] = char('0' + value % 10);
    while ((value /= 10) > 0 && i > 0);
    Write(fd, text + i);
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "?";
    }
}

uintptr_t InstructionAddress(void* context)
{
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return uintptr_t(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

void WriteReport(int signal, const siginfo_t* info, void* context)
{
    char path[sizeof(s_folder) + kNameSize];
    std::memcpy(path, s_folder, s_folderLength);
    char name[kNameSize];
    FormatName(int64_t(std::time(nullptr)) + s_utcOffset, name);
    std::memcpy(path + s_folderLength, name, kNameSize);

    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // The report names the program's memory: no other user reads it.
    ::fchmod(fd, 0600);
    Write(fd, "DaxClient crash report\nsignal: ");
    WriteDecimal(fd, signal);
    Write(fd, " (");
    Write(fd, SignalName(signal));
    Write(fd, ")\n");
    if (s_terminateCalled) {
        Write(fd, "cause: std::terminate");
        Write(fd, s_terminateCause);
        Write(fd, "\n");
    }
    Write(fd, "address: ");
    WriteHex(fd, uintptr_t(info->si_addr));
    Write(fd, "\ninstruction: ");
    WriteHex(fd, InstructionAddress(context));
    Write(fd, "\nbacktrace:\n");
    void* frames[kMaxFrames];
    backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), fd);
    ::close(fd);
}

// Ends the process with the signal's status, whatever handler now stands
// for it: another library (WebKit's JavaScript engine) may have installed
// its own after ours and call ours from it, so the handler the kernel resets
// is not ours and a re-raise would only come back here.
[[noreturn]] void EndWithSignal(int signal)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // The signal is blocked while a handler for it runs: let it through now.
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    // One report per process: a second fatal signal, or this one coming back
    // through a chained handler, goes straight to the end.
    static volatile sig_atomic_t s_reporting = 0;
    if (s_reporting == 0) {
        s_reporting = 1;
        WriteReport(signal, info, context);
    }
    EndWithSignal(signal);
}

// Notes the uncaught exception's type for the report, then lets the run-time
// print it and abort, which raises SIGABRT.
[[noreturn]] void OnTerminate()
{
    if (const std::type_info* type = abi::__cxa_current_exception_type()) {
        const char* name = type->name();
        std::strncpy(s_terminateCause, " with an exception of type ", sizeof(s_terminateCause) - 1);
        const size_t used = std::strlen(s_terminateCause);
        std::strncpy(s_terminateCause + used, name, sizeof(s_terminateCause) - used - 1);
    }
    s_terminateCalled = 1;
    __gnu_cxx::__verbose_terminate_handler();
    std::abort();
}

} // namespace

bool InstallCrashHandler(const std::filesystem::path& folder)
{
    std::string text = folder.string();
    if (!text.empty() && text.back() != '/')
        text += '/';
    if (text.size() >= sizeof(s_folder))
        return false;
    std::memcpy(s_folder, text.data(), text.size());
    s_folderLength = text.size();

    const time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    s_utcOffset = local.tm_gmtoff;

    // backtrace() loads its unwinder on first use; do that here, not in the handler.
    void* frame;
    backtrace(&frame, 1);

    stack_t stack{};
    stack.ss_sp = s_alternateStack;
    stack.ss_size = sizeof(s_alternateStack);
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
    std::set_terminate(OnTerminate);
    return true;
}

std::string CrashReportName(int64_t localSeconds)
{
    char name[kNameSize];
    FormatName(localSeconds, name);
    return name;
}
