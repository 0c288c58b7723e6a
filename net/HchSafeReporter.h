#pragma once

// HchSafeReporter: the binding to the platform's audit-log library
// (HchSafe.dll, a shared library whose path is a setting) through which the
// program reports "login" at start-up and "logout" at exit, and from which it
// takes the session id that the security events carry as "ati". Without the
// library every report is skipped and the session id stays empty.
//
// Bound once at start-up on the UI thread, before any worker runs; the
// process-wide binding reports "logout" and unloads the library when it is
// destroyed at exit. ReportAction may block for the helper program's run,
// bounded by the helper time-out.

#include "platform/DynamicLibrary.h"

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

/// The library's entries (C linkage in our stand-in; ANSI texts).
using HchGetSessionIdFn = int(char* buffer, int* size);
using HchSyncReportActionFn = int(const char* appKey, const char* action);
using HchSyncReportActionV2Fn = int(const char* sessionId, const char* appKey, const char* action);

class HchSafeReporter {
public:
    static constexpr int kSessionIdSize = 256;
    /// The report answer after which the helper program runs and the report is repeated.
    static constexpr int kRunHelper = 3;

    HchSafeReporter() = default;
    /// Reports "logout" and unloads the library when it is bound.
    ~HchSafeReporter();
    HchSafeReporter(const HchSafeReporter&) = delete;
    HchSafeReporter& operator=(const HchSafeReporter&) = delete;

    /// Loads the library, looks up its three entries, fills the session id
    /// through GetSessionId (when it exists), then reports "login". False,
    /// with the binding left empty, when the library does not load.
    bool Bind(const std::filesystem::path& library, const std::string& appKey,
              const std::filesystem::path& helper, std::chrono::milliseconds helperTimeout);
    /// Reports "logout", forgets the entries and unloads the library.
    void Unbind();

    /// Reports the action. 1 without an app key or SyncReportActionV2, or
    /// when the library answers anything but kRunHelper; on kRunHelper the
    /// helper program runs (once per process, with "/S", waited for at most
    /// the helper time-out) and the report is repeated, whose answer is returned.
    int ReportAction(const char* action);

    bool IsBound() const { return m_module.IsLoaded(); }
    /// The session id as the library wrote it (ANSI), up to its terminator.
    std::string SessionId() const;
    /// Whether the helper program has been tried in this process.
    bool HelperTried() const { return m_helperStarted.load(); }

private:
    DynamicLibrary m_module;
    std::array<char, kSessionIdSize> m_sessionId{};
    std::string m_appKey;
    std::filesystem::path m_helper;
    std::chrono::milliseconds m_helperTimeout{0};
    HchSyncReportActionFn* m_syncReportAction = nullptr;
    HchSyncReportActionV2Fn* m_syncReportActionV2 = nullptr;
    HchGetSessionIdFn* m_getSessionId = nullptr;
    std::atomic<bool> m_helperStarted{false};
};

extern HchSafeReporter g_HchSafeBinding;
