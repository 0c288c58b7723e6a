/*
 * Reads the event and audit-log settings from a profile file over the values the structure already
 * holds. The text and time readers write only when the file gives something usable, while ReadPath
 * also rewrites a relative default so that it lies in the program folder.
 */
#include "net/SecurityEventSettings.h"

#include "common/TextConversion.h"
#include "platform/PrivateProfile.h"

SecurityEventSettings g_SecurityEventSettings;

namespace {

constexpr const char* kSection = "securityevent";
constexpr size_t kValueCapacity = 1024;

constexpr const char* kAuditLogSection = "auditlog";

// A missing key and an empty value both come back as an empty string, which tells the callers to
// keep what they have.
std::string ReadRaw(const char* key, const std::filesystem::path& file,
                    const char* section = kSection)
{
    return GetPrivateProfileString(section, key, "", kValueCapacity, file);
}

void ReadText(std::string& value, const char* key, const std::filesystem::path& file)
{
    if (std::string text = ReadRaw(key, file); !text.empty())
        value = std::move(text);
}

// Chosen by the field's type: wide fields are decoded from UTF-8, while the narrow overload keeps
// the bytes as read.
void ReadText(std::wstring& value, const char* key, const std::filesystem::path& file)
{
    if (const std::string text = ReadRaw(key, file); !text.empty())
        value = Utf8ToWide(text);
}

void ReadPath(std::filesystem::path& value, const char* key, const std::filesystem::path& folder,
              const std::filesystem::path& file)
{
    std::string text = ReadRaw(key, file, kAuditLogSection);
    // With no helper key the current value goes through the same steps: aliedit.exe with the
    // folder /opt/app becomes /opt/app/aliedit.exe, and with an empty folder ./aliedit.exe.
    std::filesystem::path path = text.empty() ? value : std::filesystem::path(std::move(text));
    // "./" keeps a bare name from being looked up in the library search path.
    value =
        path.is_absolute() ? path : (folder.empty() ? std::filesystem::path(".") : folder) / path;
}

void ReadMilliseconds(std::chrono::milliseconds& value, const char* key,
                      const std::filesystem::path& file, const char* section = kSection)
{
    // A missing key gives -1, so that case, 0 and negative numbers all fail the test below and
    // keep the current time.
    const int ms = GetPrivateProfileInt(section, key, -1, file);
    if (ms > 0)
        value = std::chrono::milliseconds(ms);
}

} // namespace

void LoadSecurityEventSettings(SecurityEventSettings& settings,
                               const std::filesystem::path& programFolder,
                               const std::filesystem::path& settingsFile)
{
    ReadText(settings.m_gateway, "gateway", settingsFile);
    ReadText(settings.m_appKey, "appkey", settingsFile);
    ReadText(settings.m_secret, "secret", settingsFile);
    ReadText(settings.m_topAppKey, "topappkey", settingsFile);
    ReadText(settings.m_appName, "appname", settingsFile);
    ReadPath(settings.m_auditHelper, "helper", programFolder, settingsFile);
    ReadMilliseconds(settings.m_helperTimeout, "helpertimeout", settingsFile, kAuditLogSection);
    ReadText(settings.m_ipEcho, "ipecho", settingsFile);
    ReadText(settings.m_ipVendor, "ipvendor", settingsFile);
    ReadMilliseconds(settings.m_ipConnectTimeout, "ipconnecttimeout", settingsFile);
    ReadMilliseconds(settings.m_ipTransferTimeout, "iptimeout", settingsFile);
}
