/*
 * Reads two base addresses from one ini section and joins fixed paths and queries to them as they
 * stand. LoadLoginPageSettings comes first, and the builders only read the struct it returns.
 */
#include "net/LoginPages.h"

#include "platform/PrivateProfile.h"

namespace {

constexpr const char* kSection = "login";
constexpr size_t kValueCapacity = 1024;

void ReadAddress(std::string& value, const char* key, const std::filesystem::path& file)
{
    std::string text = GetPrivateProfileString(kSection, key, "", kValueCapacity, file);
    // The pages append their paths, so a trailing separator would double it.
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    // The lookup gives an empty text for a missing key, and a value of slashes alone is stripped
    // to nothing. Both leave the default already in value, so the builders do not start from an
    // empty host. "host//" is stored as "host".
    if (!text.empty())
        value = std::move(text);
}

} // namespace

LoginPageSettings LoadLoginPageSettings(const std::filesystem::path& file)
{
    LoginPageSettings pages;
    ReadAddress(pages.oauthHost, "oauthhost", file);
    ReadAddress(pages.webSite, "website", file);
    return pages;
}

std::string BuildCodeAuthorizeUrl(const LoginPageSettings& pages, const std::string& appKey)
{
    return pages.oauthHost + "/authorize?response_type=code&client_id=" + appKey +
           "&redirect_uri=" + pages.webSite + "/trademanage/auth.htm&state=1&view=web";
}

std::string BuildTokenAuthorizeUrl(const LoginPageSettings& pages, const std::string& appKey)
{
    return pages.oauthHost + "/authorize?response_type=token&client_id=" + appKey +
           "&state=1212&view=web";
}

std::string HelpPageUrl(const LoginPageSettings& pages)
{
    return pages.webSite + "/help";
}

std::string HomePageUrl(const LoginPageSettings& pages)
{
    return pages.webSite + "/trademanage/index.html";
}
