#pragma once

// The reports made through the audit-log library's binding (HchSafe.h): the
// library answers 3 when its helper program must run first, after which the
// report is repeated once. The helper runs at most once per process, and the
// report waits for it at most the helper time-out (at start-up that is the
// restore's worker; at exit the UI thread).

#include "net/HchSafe.h"

#include <atomic>
#include <chrono>
#include <filesystem>

/// The report answer after which the helper runs and the report is repeated.
inline constexpr int kHchSafeRunHelper = 3;

struct HchSafeHelper {
    std::filesystem::path program;     ///< started with the argument "/S"
    std::chrono::milliseconds timeout; ///< longest wait for it to end
    std::atomic<bool>* tried;          ///< set before the one attempt
};

/// 1 without an app key or SyncReportActionV2, or when the library answers
/// anything but kHchSafeRunHelper; otherwise runs the helper (unless already
/// tried) and returns the answer to the repeated report.
int ReportHchSafeAction(const HchSafeBinding& binding, const char* action,
                        const HchSafeHelper& helper);

/// At exit: reports "logout" through the process's binding when the library
/// is loaded, then forgets its entries and unloads it.
void ReleaseHchSafe();
