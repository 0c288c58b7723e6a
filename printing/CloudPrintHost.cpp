/*
 * Keeps one process-wide host string behind a mutex and builds template addresses from it. The
 * getter copies the string under the lock, so a caller's copy stays whole while another thread
 * sets a new host.
 */
#include "printing/CloudPrintHost.h"

#include "common/TextConversion.h"
#include "platform/PrivateProfile.h"

#include <mutex>

namespace {

std::mutex s_lock;
std::wstring s_host = kDefaultCloudPrintHost;

} // namespace

std::wstring CloudPrintHost()
{
    std::lock_guard guard(s_lock);
    return s_host;
}

void SetCloudPrintHost(std::wstring_view host)
{
    std::lock_guard guard(s_lock);
    s_host = host.empty() ? std::wstring(kDefaultCloudPrintHost) : std::wstring(host);
}

void LoadCloudPrintHostSetting(const std::filesystem::path& settingsFile)
{
    SetCloudPrintHost(
        Utf8ToWide(GetPrivateProfileString("print", "cloudprinthost", "", 256, settingsFile)));
}

std::wstring CloudPrintTemplateAddress(std::wstring_view path)
{
    // CloudPrintHost takes and releases the lock itself; std::mutex is not recursive, so this
    // function must not hold it around the call.
    return L"http://" + CloudPrintHost() + std::wstring(path);
}
