#pragma once

// The process-wide settings record: the machine-wide switches of daxClient.ini
// beside the executable, and a few identity values of the build.
//
// g_Settings gets its defaults during static initialisation, is filled from
// the file once at start-up (LoadMainSettings) and is changed afterwards only
// on the UI thread (the settings dialog, through Store*, and the account
// restore). Worker threads read the numbers, which are atomics for that; the
// browser program is a text and sits behind a lock.

#include "common/WebAddress.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

/// The integer keys of daxClient.ini.
enum class SettingKey {
    LogLevel,             // [log] level
    ExportExchange,       // [system] exportexchange
    BuildThenPrint,       // [system] buildpackageandprintexpress: 0 ask, 1 no, 2 print
    PrintThenConsign,     // [system] printexpressandconsignment: 0 ask, 1 no, 2 consign
    ShortcutPageSize,     // [system] shortcutsearchpagesize
    ShortcutShowsHidden,  // [system] shortcutviewrecordofhide
    ReportFontSize,       // [system] reportctrlfontsize
    ShowWaybillWorkspace, // [system] workspaceprintexpressshowframe: 0, 1 default, 2 always
    ShowPackageWorkspace, // [system] workspacepackagemanageshowframe
    ShowTradeWorkspace,   // [system] workspacetrademanageshowframe
    PelkPlug,             // [system] pelkplug
};

class SystemSettings {
public:
    SystemSettings();
    SystemSettings(const SystemSettings&) = delete;
    SystemSettings& operator=(const SystemSettings&) = delete;

    /// Platform time minus local time in seconds; 0 until the accounts are restored.
    std::atomic<int32_t> m_platformClockOffset{0};
    /// 17 digits: year, month, day, hour, minute, second, milliseconds.
    std::wstring m_versionStamp;
    /// The vendor's version file (a setting of the build; its host is ours to choose).
    std::string m_versionFileUrl;
    /// The updater's own version file, the updater's whole command line.
    std::string m_updaterVersionFileUrl;
    /// The program folder with its trailing separator, set by start-up.
    std::filesystem::path m_programFolder;
    /// The executable whose digest GetExeMd5Text gives, set by start-up.
    std::filesystem::path m_programFile;
    /// The program's web address, shown and linked in the about box.
    std::wstring m_webAddress;
    /// Full path of daxClient.ini, set by LoadMainSettings.
    std::filesystem::path m_settingsFile;

    std::atomic<int32_t> m_logLevel{300};
    std::atomic<int32_t> m_exportExchange{0};
    std::atomic<int32_t> m_showTradeWorkspace{1};
    std::atomic<int32_t> m_showWaybillWorkspace{1};
    std::atomic<int32_t> m_showPackageWorkspace{1};
    std::atomic<int32_t> m_pelkPlug{0};
    std::atomic<int32_t> m_buildThenPrint{0};
    std::atomic<int32_t> m_printThenConsign{0};
    std::atomic<int32_t> m_shortcutPageSize{50000};
    std::atomic<int32_t> m_reportFontSize{0};
    std::atomic<int32_t> m_shortcutShowsHidden{0};

    /// The browser program ([system] openurlexe): a path, or empty for the
    /// desktop's default handler.
    std::string BrowserProgram() const;
    void SetBrowserProgram(std::string program);

    /// The in-memory value of an integer key.
    std::atomic<int32_t>& Value(SettingKey key);

    /// Sets the key in memory and writes it to the settings file as decimal
    /// text. Returns false when the file cannot be written; the in-memory
    /// value stays changed.
    bool StoreInteger(SettingKey key, int32_t value);

    /// Sets the browser program and writes it to [system] openurlexe.
    bool StoreBrowserProgram(std::string program);

    /// The build's FileVersion ("1,7,0,0") with every comma a dot: "1.7.0.0".
    std::wstring GetFileVersionText();

    /// MD5 of the executable as 32 lower-case hexadecimal digits; empty when
    /// the file cannot be read (asked again next time).
    std::wstring GetExeMd5Text();

    /// The version stamp as a date: "20260623112233456" gives
    /// "2026-06-23 11:22:33 456"; a shorter stamp gives what its digits allow.
    std::wstring GetReleaseDateText() const;

    /// Opens an http or https address with the browser program, or with the
    /// desktop's default handler when none is set (or it has fewer than four
    /// characters). Other addresses are refused. Returns false when refused
    /// or when nothing could be started.
    bool OpenUrl(std::string_view address) const;

private:
    mutable std::mutex m_browserLock;
    std::string m_browserProgram;
    std::wstring m_fileVersionCache;
    std::wstring m_md5Cache;
};

extern SystemSettings g_Settings;

/// True for an existing file, not a folder, that may be run.
bool IsBrowserProgramUsable(const std::string& program);

/// Reads the settings file into the record: every key with its default, the
/// browser program kept only when IsBrowserProgramUsable, and pelkplug=1
/// turning both after-build and after-print choices to 1 in memory. A missing
/// file leaves every default.
void LoadMainSettings(SystemSettings& settings, const std::filesystem::path& file);
void LoadMainSettings(const std::filesystem::path& file);

/// While the trade list is built: with pelkplug 1 a trade-workspace key of 1
/// becomes 0 in memory (the file keeps its value); 0 and 2 stay.
void OverrideWorkspaceKeysForPelkPlug(SystemSettings& settings);
