#pragma once

// The chain value (IV) of the protected buyer fields' cipher. It must match
// the one the platform encrypts with, so it is a setting of the deployment:
// [protectedfield] iv in daxClient.ini, sixteen ASCII characters. Filled once
// at start-up before any trade is parsed, only read afterwards.

#include <filesystem>
#include <string>

struct ProtectedFieldSettings {
    static constexpr const char* kDefaultChainValue = "9381746529837465";
    std::string m_chainValue = kDefaultChainValue;
};

extern ProtectedFieldSettings g_ProtectedFieldSettings;

/// Reads the chain value; a missing file or key keeps the current value, and
/// so does a value that is not 16 characters long (logged).
void LoadProtectedFieldSettings(ProtectedFieldSettings& settings,
                                const std::filesystem::path& settingsFile);
