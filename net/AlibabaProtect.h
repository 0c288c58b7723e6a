#pragma once

// The decryption kit's installation: where the kit lies, and its installer.
// A stateless front end over the kit's path library and console installer,
// both named by the kit settings. Failures are logged (and printed for a
// console) and answered with an empty or default value; nothing is shown.
// Called on the UI thread.

#include "net/DecryptionKitSettings.h"

#include <string>
#include <vector>

class CAlibabaProtect {
public:
    explicit CAlibabaProtect(const DecryptionKitSettings& settings) : m_settings(settings) {}

    /// The kit's folder as the path library reports it (normally with a
    /// trailing separator); empty when the library cannot be loaded or
    /// does not know the folder. The library is unloaded again.
    std::wstring GetSDKDirectoryPath() const;

    /// Runs the installer on the setup package into the install folder and
    /// waits for it up to the settings' time-out; returns 0 whatever happened.
    int InstallSDK() const;

    /// Runs the installer's uninstall of the kit in the folder the path
    /// library reports, waiting as for the install; the started proxy stays.
    void UninstallSDK() const;

private:
    void RunInstaller(const char* operation, const std::vector<std::string>& arguments) const;

    const DecryptionKitSettings& m_settings;
};
