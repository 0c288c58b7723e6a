#pragma once

// The web pages of the shop login dialogs: the platform's OAuth authorise
// page (its host a setting) and the vendor's landing, help and home pages
// (the vendor's web site a setting). Both come from [login] of
// daxClient.ini ("oauthhost", "website"); a missing file or key keeps the
// default. The client id of the authorise pages is the program's main
// platform application key, which the caller passes.

#include <filesystem>
#include <string>

struct LoginPageSettings {
    std::string oauthHost = "https://oauth.taobao.com";     ///< scheme and host, no path
    std::string webSite = "https://www.orvanesoft.example"; ///< scheme and host, no path
};

/// The settings of the file; defaults for what it does not name.
LoginPageSettings LoadLoginPageSettings(const std::filesystem::path& file);

/// The code flow: "/authorize?response_type=code&client_id=KEY&redirect_uri=
/// SITE/trademanage/auth.htm&state=1&view=web".
std::string BuildCodeAuthorizeUrl(const LoginPageSettings& pages, const std::string& appKey);
/// The implicit grant the session binding uses: "/authorize?response_type=
/// token&client_id=KEY&state=1212&view=web".
std::string BuildTokenAuthorizeUrl(const LoginPageSettings& pages, const std::string& appKey);
/// The vendor's help page ("/help") and home page ("/trademanage/index.html").
std::string HelpPageUrl(const LoginPageSettings& pages);
std::string HomePageUrl(const LoginPageSettings& pages);
