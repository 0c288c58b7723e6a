/*
 * Fills the record of the kit's paths from one section of the settings file and resolves relative
 * names later, at each use. Loading replaces just the values the file gives, so the defaults of
 * the struct survive a partial file.
 */
#include "net/DecryptionKitSettings.h"

#include "platform/PrivateProfile.h"

DecryptionKitSettings g_DecryptionKitSettings;

namespace {

constexpr const char* kSection = "decryptkit";
constexpr size_t kPathCapacity = 1024;

// Text is a path or a std::string; the explicit conversion serves both.
template <typename Text>
void ReadText(Text& value, const char* key, const std::filesystem::path& file)
{
    std::string text = GetPrivateProfileString(kSection, key, "", kPathCapacity, file);
    if (!text.empty())
        value = Text(std::move(text));
}

} // namespace

// Joining with an absolute name discards the left side: with the folder "/opt/app", "AliProtect"
// gives "/opt/app/AliProtect", while "/kit/a.dll" stays "/kit/a.dll".
std::filesystem::path
DecryptionKitSettings::InProgramFolder(const std::filesystem::path& name) const
{
    // Without a known folder the current one is meant; "./" keeps a bare name
    // from being looked up in PATH or the library search path.
    return (m_programFolder.empty() ? std::filesystem::path(".") : m_programFolder) / name;
}

void LoadDecryptionKitSettings(DecryptionKitSettings& settings,
                               const std::filesystem::path& programFolder,
                               const std::filesystem::path& settingsFile)
{
    settings.m_programFolder = programFolder;
    ReadText(settings.m_pathLibrary, "pathlibrary", settingsFile);
    ReadText(settings.m_installer, "installer", settingsFile);
    ReadText(settings.m_setupPackage, "setuppackage", settingsFile);
    ReadText(settings.m_installFolder, "installfolder", settingsFile);
    ReadText(settings.m_proxyLibraryName, "proxylibrary", settingsFile);
}
