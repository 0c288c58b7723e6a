#pragma once

// The process's last word: on a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGABRT) or std::terminate, a crash report is written to
// "<folder>daxclient_YYYYMMDDhhmmss.dmp" (local time of the crash, an older
// report of the same second replaced) holding the signal, the faulting
// address and a backtrace; the process then ends with the signal, also when
// a handler another library installed later calls ours. One report per
// process, however many signals follow. The handler
// only makes async-signal-safe calls: everything it needs is prepared when it
// is installed. It runs on an alternate stack, so a stack overflow is caught.

#include <cstdint>
#include <filesystem>
#include <string>

/// Installs the handlers for the whole process. The local-time offset is
/// taken now, so a report written after a daylight-saving change is named an
/// hour off. Returns false when the folder name is too long to keep.
bool InstallCrashHandler(const std::filesystem::path& folder);

/// The report's file name for a local time given as seconds since 1970-01-01
/// in local time: "daxclient_20261220080509.dmp".
std::string CrashReportName(int64_t localSeconds);
