/*
 * Holds the passphrase in a static string behind one mutex; readers receive their own copy, so a
 * later replacement cannot change text they are using.
 */
#include "db/DatabaseKey.h"

#include "platform/PrivateProfile.h"

#include <mutex>

namespace {

constexpr size_t kKeyCapacity = 256;
constexpr const char* kDefaultDatabaseKey = "DaxClient-LocalStore#2026v01";
// Evaluated at compile time: a default of another length stops the build.
static_assert(std::char_traits<char>::length(kDefaultDatabaseKey) == 28);

std::mutex s_keyLock;
std::string s_key = kDefaultDatabaseKey;

} // namespace

std::string DatabaseKey()
{
    std::lock_guard guard(s_keyLock);
    return s_key;
}

void SetDatabaseKey(std::string key)
{
    std::lock_guard guard(s_keyLock);
    s_key = key.empty() ? kDefaultDatabaseKey : std::move(key);
}

void LoadDatabaseKeySetting(const std::filesystem::path& settingsFile)
{
    SetDatabaseKey(GetPrivateProfileString("database", "key", "", kKeyCapacity, settingsFile));
}
