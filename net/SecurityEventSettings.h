#pragma once

// Where and as whom the security events go, and the audit-log library's
// helper program: [securityevent] and [auditlog] in daxClient.ini. The gateway's address, the
// application keys, the signing secret and the application's name are values
// of the deployment; the library, its helper program and the public-address
// lookups are settings so a machine can point the program at its own copies.
// Filled once at start-up, before any report, and only read afterwards.

#include <chrono>
#include <filesystem>
#include <string>

struct SecurityEventSettings {
    /// The gateway's base address (scheme and host); the event paths follow it.
    std::string m_gateway{"http://gw.security.orvanesoft.example"};
    /// The program's gateway application key and signing secret.
    std::wstring m_appKey;
    std::wstring m_secret;
    /// The key and display name of the program's order application at the platform.
    std::wstring m_topAppKey;
    std::wstring m_appName;
    /// The audit-log library's helper program ([auditlog] helper, beside the
    /// library's own key); a relative name lies in the program folder.
    std::filesystem::path m_auditHelper{"aliedit.exe"};
    /// The helper runs while a report waits for it (at start-up on the UI thread).
    std::chrono::milliseconds m_helperTimeout{30000};
    /// The public-address lookups, tried in this order.
    std::string m_ipEcho{"http://members.3322.org/dyndns/getip"};
    std::string m_ipVendor{"http://api.orvanesoft.example:30002/getip"};
    /// The lookups run on the UI thread at start-up, so they give up quickly.
    std::chrono::milliseconds m_ipConnectTimeout{3000};
    std::chrono::milliseconds m_ipTransferTimeout{5000};
};

extern SecurityEventSettings g_SecurityEventSettings;

/// Reads [securityevent] gateway, appkey, secret, topappkey, appname, ipecho,
/// ipvendor, ipconnecttimeout and iptimeout, and [auditlog] helper and
/// helpertimeout (times in milliseconds); a missing file, key or empty value
/// keeps the current value. A relative helper name is taken in programFolder.
void LoadSecurityEventSettings(SecurityEventSettings& settings,
                               const std::filesystem::path& programFolder,
                               const std::filesystem::path& settingsFile);
