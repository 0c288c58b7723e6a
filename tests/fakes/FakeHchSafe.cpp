// A stand-in for the platform's audit-log library, built as a loadable
// module with its three entries. Its session id fills the whole buffer with
// no terminator, as a careless library might.

#include <cstring>

#define FAKE_HCH_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_HCH_EXPORT int SyncReportAction(const char*, const char*)
{
    return 0;
}

FAKE_HCH_EXPORT int SyncReportActionV2(const char*, const char*, const char*)
{
    return 0;
}

FAKE_HCH_EXPORT int GetSessionId(char* buffer, int size)
{
    std::memset(buffer, 's', static_cast<size_t>(size));
    return 0;
}
