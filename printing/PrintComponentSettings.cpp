/*
 * Reads the addresses into a caller's struct and keeps the process-wide copy behind a mutex.
 * Loading does not publish: the loaded struct takes effect only through SetPrintComponentSettings,
 * and later Get calls return copies of it.
 */
#include "printing/PrintComponentSettings.h"

#include "common/Log.h"
#include "platform/PrivateProfile.h"

#include <mutex>

namespace {

constexpr const char* kSection = "endpoints";
constexpr size_t kValueCapacity = 1024;

std::mutex s_lock;
PrintComponentSettings s_settings;

void ReadText(std::string& value, const char* key, const std::filesystem::path& file,
              bool httpsOnly)
{
    std::string text = GetPrivateProfileString(kSection, key, "", kValueCapacity, file);
    if (text.empty())
        return;
    if (httpsOnly && text.rfind("https://", 0) != 0) {
        LogError("[%s] %s is not an https address; the default is kept", kSection, key);
        return;
    }
    value = std::move(text);
}

} // namespace

void LoadPrintComponentSettings(PrintComponentSettings& settings, const std::filesystem::path& file)
{
    ReadText(settings.address, "printcomponent", file, false);
    ReadText(settings.downloadPage, "printcomponentdownload", file, true);
    ReadText(settings.templateEditor, "printtemplateeditor", file, true);
}

PrintComponentSettings GetPrintComponentSettings()
{
    // The lock covers the copying of all three strings, so a reader never sees a half-replaced
    // set.
    std::lock_guard<std::mutex> lock(s_lock);
    return s_settings;
}

void SetPrintComponentSettings(const PrintComponentSettings& settings)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_settings = settings;
}
