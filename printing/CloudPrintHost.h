#pragma once

// The host of the Cainiao cloud-print service's standard template addresses,
// which print data and print tasks carry. A setting ([print] cloudprinthost
// of daxClient.ini) with the service's own host as default. Any thread.

#include <filesystem>
#include <string>
#include <string_view>

inline constexpr const wchar_t* kDefaultCloudPrintHost = L"cloudprint.cainiao.com";

/// Path of the standard template whose custom area shows the goods text.
inline constexpr const wchar_t* kCustomAreaTemplatePath = L"/template/standard/380362/1";

std::wstring CloudPrintHost();
/// An empty host restores the default.
void SetCloudPrintHost(std::wstring_view host);
/// Reads the setting from the settings file; a missing key keeps the default.
void LoadCloudPrintHostSetting(const std::filesystem::path& settingsFile);

/// The service's plain-web address of a template path: "http://" + host + path.
std::wstring CloudPrintTemplateAddress(std::wstring_view path);
