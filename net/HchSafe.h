#pragma once

// The platform's audit-log library (HchSafe.dll in the program folder) and
// the login and logout reports made through it. The binding is filled once by
// the account restore, on its worker, before any report is made; the reports
// themselves are in HchSafeReport.h.

#include "net/ApiResult.h"
#include "platform/DynamicLibrary.h"

#include <array>
#include <filesystem>
#include <string>

/// Entry signatures of the library (C linkage in our stand-in; ANSI texts):
/// app key and action; V2 the session id first.
using HchSyncReportAction = int(const char* appKey, const char* action);
using HchSyncReportActionV2 = int(const char* sessionId, const char* appKey, const char* action);
/// Writes the session id into the buffer; size holds its size on the way in.
using HchGetSessionId = int(char* buffer, int* size);

struct HchSafeBinding {
    std::wstring appKey;
    DynamicLibrary module;
    HchSyncReportAction* syncReportAction = nullptr;
    HchSyncReportActionV2* syncReportActionV2 = nullptr;
    HchGetSessionId* getSessionId = nullptr;
    std::array<char, 256> sessionId{};

    /// The session id as text (up to its first NUL, within the buffer).
    std::wstring SessionIdText() const;
    /// The same bytes as the library wrote them (ANSI).
    std::string SessionIdBytes() const;
};

extern HchSafeBinding g_HchSafeBinding;

/// The library's file: [auditlog] library in the settings file, taken in the
/// program folder when relative; "HchSafe.dll" there when not set.
std::filesystem::path HchSafeLibraryFile(const std::filesystem::path& programFolder,
                                         const std::filesystem::path& settingsFile);

/// Loads the library file, looks up the three entries and fills the session
/// id through "GetSessionId" when present. False when it does not load (the
/// binding is then cleared).
bool BindHchSafe(HchSafeBinding& binding, const std::filesystem::path& libraryFile);
/// Forgets the entries and the session id and releases the library.
void ClearHchSafe(HchSafeBinding& binding);

class HchSafeReporter {
public:
    /// Reports "login" or "logout" through the process's binding, with the
    /// helper program of the settings (HchSafeReport.h). Returns 1, or the
    /// library's answer to a repeated report.
    static ApiResult ReportAction(const char* action);
};
