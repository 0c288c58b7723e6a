/*
 * Passes an "aliim:" address as one argument, with no shell between, to the configured browser or
 * else to xdg-open.
 */
#include "platform/ImClient.h"

#include "platform/ProcessLauncher.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr std::string_view kImScheme = "aliim:";
constexpr const char* kDesktopOpener = "xdg-open";
constexpr size_t kMinimumBrowserProgramLength = 4;

bool HasImScheme(std::string_view address)
{
    // The size test keeps std::equal inside the address and refuses a bare "aliim:".
    return address.size() > kImScheme.size() &&
           std::equal(kImScheme.begin(), kImScheme.end(), address.begin(), [](char s, char a) {
               return s == std::tolower(static_cast<unsigned char>(a));
           });
}

} // namespace

bool OpenImMessageUrl(std::string_view address, const SystemSettings& settings)
{
    if (!HasImScheme(address))
        return false;
    const std::string browser = settings.BrowserProgram();
    // A setting of three characters or fewer counts as no browser.
    return LaunchDetached(browser.size() >= kMinimumBrowserProgramLength ? browser : kDesktopOpener,
                          {std::string(address)});
}
