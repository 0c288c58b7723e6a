#pragma once

// Where the decryption kit's components lie. Each is a setting of its own
// ([decryptkit] in daxClient.ini), so a machine can point the program at the
// kit wherever it was installed; relative names are taken in the program
// folder. The process-wide record is filled once at start-up, before the kit
// is located, and only read afterwards.

#include <chrono>
#include <filesystem>
#include <string>

struct DecryptionKitSettings {
    /// The program folder with its trailing separator.
    std::filesystem::path m_programFolder;
    /// The path library, which tells where the kit is installed.
    std::filesystem::path m_pathLibrary{"AliSafePath.dll"};
    /// The kit's console installer, its setup package and the install target.
    std::filesystem::path m_installer{"alibabaprotectCon.exe"};
    std::filesystem::path m_setupPackage{"pc-sdk-setup.exe"};
    std::filesystem::path m_installFolder{"AliProtect"};
    /// The proxy library's file name in the kit's folder.
    std::string m_proxyLibraryName{"AliSafeProxy.dll"};
    /// How long start-up waits for the installer.
    std::chrono::milliseconds m_installerTimeout{10000};

    /// The name taken in the program folder; an absolute name stays as it is.
    std::filesystem::path InProgramFolder(const std::filesystem::path& name) const;
};

extern DecryptionKitSettings g_DecryptionKitSettings;

/// Sets the program folder and reads [decryptkit] pathlibrary, installer,
/// setuppackage, installfolder and proxylibrary from the settings file; a
/// missing file, key or empty value keeps the default.
void LoadDecryptionKitSettings(DecryptionKitSettings& settings,
                               const std::filesystem::path& programFolder,
                               const std::filesystem::path& settingsFile);
