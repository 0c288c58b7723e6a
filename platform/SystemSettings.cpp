/*
 * Holds the process-wide settings record and moves it between memory and an ini file. One table
 * ties each integer key to its section, name, default and atomic field; loading, lookup and
 * storing all go through it, so they cannot disagree. LoadMainSettings comes first: it notes the
 * file path that the Store methods later write to, then fills the fields and applies the pelkplug
 * rule. Storing changes memory first and the file second. The browser program passes through a
 * lock on its way to OpenUrl, and the text getters derive their results from build values or the
 * executable.
 */
#include "platform/SystemSettings.h"

#include "common/Digest.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "platform/PrivateProfile.h"
#include "platform/ProcessLauncher.h"
#include "platform/Version.h"

#include <algorithm>
#include <unistd.h>

SystemSettings g_Settings;

namespace {

// The vendor's servers; only the hosts are ours to choose.
constexpr const char* kVersionFileUrl =
    "https://www.orvanesoft.example/topclient/soft_version_20240426.xml";
constexpr const char* kUpdaterVersionFileUrl =
    "https://www.orvanesoft.example/topclient/version.xml";
constexpr const wchar_t* kWebAddress = L"https://www.orvanesoft.example/trademanage";

// [system] openurlexe is read into a buffer of this many characters.
constexpr size_t kBrowserProgramCapacity = 256;
constexpr size_t kAddressCapacity = 1024;

// An address of [endpoints]; a missing or empty value keeps the default.
std::string EndpointAddress(const char* key, const char* defaultAddress,
                            const std::filesystem::path& file)
{
    // The empty default makes a missing key and an empty value look alike, so one test covers
    // both. Addresses are cut to 1023 UTF-16 units.
    std::string address = GetPrivateProfileString("endpoints", key, "", kAddressCapacity, file);
    return address.empty() ? defaultAddress : address;
}
constexpr size_t kMinimumBrowserProgramLength = 4;
// A bare name, so LaunchDetached looks it up in PATH; it does not pass through
// IsBrowserProgramUsable.
constexpr const char* kDefaultOpener = "xdg-open";

struct IntegerSetting {
    SettingKey key;
    const char* section;
    const char* name;
    // Used when the file lacks the key. The field's initialiser in the class repeats the number
    // (300 for the log level, for example), so change both together.
    int32_t defaultValue;
    // A pointer to member rather than an address, so the same table serves whichever
    // SystemSettings object is passed in.
    std::atomic<int32_t> SystemSettings::*field;
};

// In the order LoadMainSettings reads them.
constexpr IntegerSetting kIntegerSettings[] = {
    {SettingKey::LogLevel, "log", "level", 300, &SystemSettings::m_logLevel},
    {SettingKey::ExportExchange, "system", "exportexchange", 0, &SystemSettings::m_exportExchange},
    {SettingKey::BuildThenPrint, "system", "buildpackageandprintexpress", 0,
     &SystemSettings::m_buildThenPrint},
    {SettingKey::PrintThenConsign, "system", "printexpressandconsignment", 0,
     &SystemSettings::m_printThenConsign},
    {SettingKey::ShortcutPageSize, "system", "shortcutsearchpagesize", 50000,
     &SystemSettings::m_shortcutPageSize},
    {SettingKey::ShortcutShowsHidden, "system", "shortcutviewrecordofhide", 0,
     &SystemSettings::m_shortcutShowsHidden},
    {SettingKey::ReportFontSize, "system", "reportctrlfontsize", 0,
     &SystemSettings::m_reportFontSize},
    {SettingKey::ShowWaybillWorkspace, "system", "workspaceprintexpressshowframe", 1,
     &SystemSettings::m_showWaybillWorkspace},
    {SettingKey::ShowPackageWorkspace, "system", "workspacepackagemanageshowframe", 1,
     &SystemSettings::m_showPackageWorkspace},
    {SettingKey::ShowTradeWorkspace, "system", "workspacetrademanageshowframe", 1,
     &SystemSettings::m_showTradeWorkspace},
    {SettingKey::PelkPlug, "system", "pelkplug", 0, &SystemSettings::m_pelkPlug},
};

// The search result is dereferenced unchecked: a new SettingKey needs its row in the table before
// it is used.
const IntegerSetting& SettingOf(SettingKey key)
{
    return *std::find_if(std::begin(kIntegerSettings), std::end(kIntegerSettings),
                         [key](const IntegerSetting& s) { return s.key == key; });
}

} // namespace

bool IsBrowserProgramUsable(const std::string& program)
{
    // With an error code the file tests report failure instead of throwing. A name without a
    // folder is tested against the current directory, not PATH.
    std::error_code error;
    return !program.empty() && std::filesystem::exists(program, error) &&
           !std::filesystem::is_directory(program, error) && ::access(program.c_str(), X_OK) == 0;
}

SystemSettings::SystemSettings()
    : m_versionStamp(Utf8ToWide(DAX_VERSION_STAMP)), m_versionFileUrl(kVersionFileUrl),
      m_updaterVersionFileUrl(kUpdaterVersionFileUrl), m_webAddress(kWebAddress)
{
}

std::string SystemSettings::BrowserProgram() const
{
    // The copy is made under the lock, so the caller can use it while another thread sets a new
    // program.
    std::lock_guard lock(m_browserLock);
    return m_browserProgram;
}

void SystemSettings::SetBrowserProgram(std::string program)
{
    std::lock_guard lock(m_browserLock);
    m_browserProgram = std::move(program);
}

// Gives the live field: assigning through it changes memory only, while StoreInteger also writes
// the file.
std::atomic<int32_t>& SystemSettings::Value(SettingKey key)
{
    return this->*SettingOf(key).field;
}

bool SystemSettings::StoreInteger(SettingKey key, int32_t value)
{
    const IntegerSetting& setting = SettingOf(key);
    this->*setting.field = value;
    return WritePrivateProfileString(setting.section, setting.name, std::to_string(value),
                                     m_settingsFile);
}

bool SystemSettings::StoreBrowserProgram(std::string program)
{
    // Passes a copy because the write below still needs the text. Usability is not tested here;
    // the next load drops a program that fails the test.
    SetBrowserProgram(program);
    return WritePrivateProfileString("system", "openurlexe", program, m_settingsFile);
}

std::wstring SystemSettings::GetFileVersionText()
{
    if (m_fileVersionCache.empty()) {
        m_fileVersionCache = Utf8ToWide(DAX_FILE_VERSION);
        std::replace(m_fileVersionCache.begin(), m_fileVersionCache.end(), L',', L'.');
    }
    return m_fileVersionCache;
}

std::wstring SystemSettings::GetExeMd5Text()
{
    // The digest is computed once from m_programFile, which must be set before the first call; a
    // later change to the file on disk goes unnoticed.
    if (m_md5Cache.empty())
        m_md5Cache = Utf8ToWide(Md5HexOfFile(m_programFile.c_str()));
    return m_md5Cache;
}

std::wstring SystemSettings::GetReleaseDateText() const
{
    std::wstring text = m_versionStamp;
    // From the right, so each position still counts on the stamp's digits;
    // a position past the end inserts at the end.
    constexpr std::pair<size_t, wchar_t> kInsertions[] = {{14, L' '}, {12, L':'}, {10, L':'},
                                                          {8, L' '},  {6, L'-'},  {4, L'-'}};
    // With "20260623112233456" the first step gives "20260623112233 456" and leaves digits 0 to 13
    // in place. Starting from the left, the dash at 4 would push the month along and the next
    // would split it: "2026-0-623...".
    for (const auto& [position, separator] : kInsertions)
        text.insert(std::min(position, text.size()), 1, separator);
    return text;
}

bool SystemSettings::OpenUrl(std::string_view address) const
{
    // Tested before a program is chosen, so refused text never reaches a command line.
    if (!IsWebAddress(address))
        return false;
    std::string browser = BrowserProgram();
    // Covers the empty text left by a missing or rejected openurlexe as well as very short values.
    if (browser.size() < kMinimumBrowserProgramLength)
        browser = kDefaultOpener;
    // True means the program was started, not that it showed the page.
    if (LaunchDetached(browser, {std::string(address)}))
        return true;
    // The query may name the buyer (a chat address): the log shows what comes before it.
    LogError("the browser %s cannot be started for %s", browser.c_str(),
             std::string(address.substr(0, address.find_first_of("?#"))).c_str());
    return false;
}

void LoadMainSettings(SystemSettings& settings, const std::filesystem::path& file)
{
    settings.m_settingsFile = file;
    for (const IntegerSetting& setting : kIntegerSettings)
        settings.*setting.field =
            GetPrivateProfileInt(setting.section, setting.name, setting.defaultValue, file);
    // Holds at most 255 UTF-16 units; a longer path arrives cut and is then tested in that form.
    std::string browser =
        GetPrivateProfileString("system", "openurlexe", "", kBrowserProgramCapacity, file);
    settings.SetBrowserProgram(IsBrowserProgramUsable(browser) ? std::move(browser) : "");
    settings.m_versionFileUrl = EndpointAddress("versionfile", kVersionFileUrl, file);
    settings.m_updaterVersionFileUrl =
        EndpointAddress("updaterversionfile", kUpdaterVersionFileUrl, file);
    // The partner print service decides both steps itself; the file keeps its values.
    if (settings.m_pelkPlug == 1) {
        // Must follow the table loop, which would otherwise overwrite these with the file's
        // values. Storing another key does not save them, since each store writes just its own
        // key.
        settings.m_buildThenPrint = 1;
        settings.m_printThenConsign = 1;
    }
}

// Call it after LoadMainSettings, which fills both keys read here. Running it again changes
// nothing, because the key is then 0.
void OverrideWorkspaceKeysForPelkPlug(SystemSettings& settings)
{
    // 2 is the user's explicit "显示" and always stays.
    if (settings.m_pelkPlug == 1 && settings.m_showTradeWorkspace == 1)
        settings.m_showTradeWorkspace = 0;
}

void LoadMainSettings(const std::filesystem::path& file)
{
    LoadMainSettings(g_Settings, file);
}
