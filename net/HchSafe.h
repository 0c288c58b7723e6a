#pragma once

// The platform's audit-log library (HchSafe.dll in the program folder) and
// the login and logout reports made through it. The binding is filled once by
// the account restore, on its worker, before any report is made.

#include "net/ApiResult.h"
#include "platform/DynamicLibrary.h"

#include <array>
#include <filesystem>
#include <string>

/// Entry signatures of the library: app key and action (V2 also the session id).
using HchSyncReportAction = int(const char* appKey, const char* action);
using HchSyncReportActionV2 = int(const char* appKey, const char* action, const char* sessionId);
/// Writes the zero-terminated session id into the buffer of the given size.
using HchGetSessionId = int(char* buffer, int size);

struct HchSafeBinding {
    std::wstring appKey;
    DynamicLibrary module;
    HchSyncReportAction* syncReportAction = nullptr;
    HchSyncReportActionV2* syncReportActionV2 = nullptr;
    HchGetSessionId* getSessionId = nullptr;
    std::array<char, 256> sessionId{};

    /// The session id as text (up to its first NUL, within the buffer).
    std::wstring SessionIdText() const;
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
    /// Reports "login" or "logout" through the library.
    static ApiResult ReportAction(const char* action);
};
