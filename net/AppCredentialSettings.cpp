/*
 * Loads the three application credentials from their sections of the settings file, converting
 * each value from UTF-8 to wide text.
 */
#include "net/AppCredentialSettings.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "platform/PrivateProfile.h"

#include <system_error>

namespace {

constexpr size_t kValueCapacity = 1024;

AppCredential ReadApp(const std::filesystem::path& file, const char* section)
{
    auto text = [&](const char* key) {
        return Utf8ToWide(GetPrivateProfileString(section, key, "", kValueCapacity, file));
    };
    return {text("appkey"), text("appsecret"), text("random_num")};
}

} // namespace

bool LoadAppCredentialSettings(const std::filesystem::path& file, AppCredentialSettings& settings)
{
    std::error_code error;
    // With the error_code argument a path that cannot be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, error)) {
        LogError("application credentials unreadable: %s", file.string().c_str());
        return false;
    }
    // Filled by position as order, goods, main. The whole struct is replaced, so a missing key
    // clears an earlier value; after a false return settings is unchanged.
    settings = {ReadApp(file, "app_order"), ReadApp(file, "app_goods"), ReadApp(file, "app_main")};
    return true;
}
