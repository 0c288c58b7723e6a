#pragma once

// Where the Cainiao print component listens and where its maker's pages are:
// [endpoints] printcomponent, printcomponentdownload and printtemplateeditor
// of daxClient.ini. Read once at start-up; any thread may read the copy.

#include <filesystem>
#include <string>

struct PrintComponentSettings {
    /// printcomponent: the component's loopback WebSocket address.
    std::string address = "ws://127.0.0.1:13528";
    /// printcomponentdownload: the component's download page (https).
    std::string downloadPage = "https://page.cainiao.com/waybill/cloud_printing/home.html";
    /// printtemplateeditor: the cloud-print template editor site (https).
    std::string templateEditor = "https://cloudprint.cainiao.com/";
};

/// Reads the keys; a missing file, key or empty value keeps the default, and
/// a page address that is not https is logged and ignored.
void LoadPrintComponentSettings(PrintComponentSettings& settings,
                                const std::filesystem::path& file);

/// The process's settings (the defaults until set).
PrintComponentSettings GetPrintComponentSettings();
void SetPrintComponentSettings(const PrintComponentSettings& settings);
