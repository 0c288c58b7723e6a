/*
 * Carries the transport's overrides from an ini file to the HTTP client in two steps, so a loaded
 * record changes nothing until it is applied.
 */
#include "net/HttpTransportSettings.h"

#include "common/Log.h"
#include "platform/PrivateProfile.h"

namespace {

constexpr const char* kSection = "http";
constexpr size_t kPathCapacity = 4096;

} // namespace

void LoadHttpTransportSettings(HttpTransportSettings& settings, const std::filesystem::path& file)
{
    std::string caFile = GetPrivateProfileString(kSection, "cafile", "", kPathCapacity, file);
    if (!caFile.empty())
        settings.caFile = std::move(caFile);
    // The text is read first because the integer read yields 0 for an absent key as well as for a
    // written 0, and only the latter deserves the error.
    if (GetPrivateProfileString(kSection, "maxbodybytes", "", kPathCapacity, file).empty())
        return;
    if (const int bytes = GetPrivateProfileInt(kSection, "maxbodybytes", 0, file); bytes > 0)
        settings.maxBodyBytes = static_cast<size_t>(bytes);
    else
        LogError("[http] maxbodybytes must be a positive number; the default is kept");
}

void ApplyHttpTransportSettings(const HttpTransportSettings& settings, xnet::HttpClient& client)
{
    client.SetCaFile(settings.caFile);
    client.SetMaxBodyBytes(settings.maxBodyBytes);
}
