/*
 * Lays the four hosts of the settings file over a struct that already holds its defaults, so a
 * blank or absent key changes nothing.
 */
#include "trades/DetailPageSettings.h"

#include "common/TextConversion.h"
#include "platform/PrivateProfile.h"

namespace {

constexpr const char* kSection = "detailpages";
constexpr size_t kValueCapacity = 1024;

void ReadHost(std::wstring& value, const char* key, const std::filesystem::path& file)
{
    std::string text = GetPrivateProfileString(kSection, key, "", kValueCapacity, file);
    // The pages append their paths, so a trailing separator would double it.
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    // Tested after the trimming, so a value of slashes alone, such as "//", also counts as unset
    // and cannot blank the default.
    if (!text.empty())
        value = Utf8ToWide(text);
}

} // namespace

DetailPageSettings LoadDetailPageSettings(const std::filesystem::path& file)
{
    DetailPageSettings settings;
    ReadHost(settings.webHost, "webhost", file);
    ReadHost(settings.iconHost, "iconhost", file);
    ReadHost(settings.tradeHost, "tradehost", file);
    ReadHost(settings.chatHost, "chathost", file);
    return settings;
}
