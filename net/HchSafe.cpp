/*
 * Works out the audit-log library's path, loads it, and keeps its entries and session id in a
 * binding. BindHchSafe clears the binding before filling it, so it can be called again; appKey is
 * changed by neither binding nor clearing.
 */
#include "net/HchSafe.h"

#include "common/TextConversion.h"
#include "platform/PrivateProfile.h"

#include <cstring>

HchSafeBinding g_HchSafeBinding;

std::wstring HchSafeBinding::SessionIdText() const
{
    // The library writes into our buffer: never trust it to end the text.
    const size_t length = strnlen(sessionId.data(), sessionId.size());
    return Utf8ToWide(std::string_view(sessionId.data(), length));
}

std::string HchSafeBinding::SessionIdBytes() const
{
    return std::string(sessionId.data(), strnlen(sessionId.data(), sessionId.size()));
}

std::filesystem::path HchSafeLibraryFile(const std::filesystem::path& programFolder,
                                         const std::filesystem::path& settingsFile)
{
    // An absolute path in the setting wins, because joining paths with / then discards the folder.
    std::string name = GetPrivateProfileString("auditlog", "library", "", 1024, settingsFile);
    if (name.empty())
        name = "HchSafe.dll";
    // "./" keeps a bare name out of the library search path.
    return (programFolder.empty() ? std::filesystem::path(".") : programFolder) / name;
}

bool BindHchSafe(HchSafeBinding& binding, const std::filesystem::path& libraryFile)
{
    ClearHchSafe(binding);
    if (!binding.module.Load(libraryFile))
        return false;
    // A library that loads but lacks an entry still yields true, so each pointer needs a null test
    // before use.
    binding.syncReportAction = binding.module.GetFunction<HchSyncReportAction>("SyncReportAction");
    binding.syncReportActionV2 =
        binding.module.GetFunction<HchSyncReportActionV2>("SyncReportActionV2");
    binding.getSessionId = binding.module.GetFunction<HchGetSessionId>("GetSessionId");
    if (binding.getSessionId != nullptr) {
        // Passes the capacity, 256. The size written back is not used; the final NUL leaves at
        // most 255 characters.
        int size = static_cast<int>(binding.sessionId.size());
        binding.getSessionId(binding.sessionId.data(), &size);
        binding.sessionId.back() = '\0';
    }
    return true;
}

void ClearHchSafe(HchSafeBinding& binding)
{
    // The entries point into the library's code, so they are dropped before it is released.
    binding.syncReportAction = nullptr;
    binding.syncReportActionV2 = nullptr;
    binding.getSessionId = nullptr;
    binding.sessionId.fill('\0');
    binding.module.Free();
}
