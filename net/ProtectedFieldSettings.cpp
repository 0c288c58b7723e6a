/*
 * Replaces the current chain value with the configured one, provided that it is exactly one AES
 * block long.
 */
#include "net/ProtectedFieldSettings.h"

#include "common/AesCbc.h"
#include "common/Log.h"
#include "platform/PrivateProfile.h"

ProtectedFieldSettings g_ProtectedFieldSettings;

void LoadProtectedFieldSettings(ProtectedFieldSettings& settings,
                                const std::filesystem::path& settingsFile)
{
    // The limit of 64 lies well above the block size, so an overlong value is refused instead of
    // being cut to fit.
    const std::string value = GetPrivateProfileString("protectedfield", "iv", "", 64, settingsFile);
    if (value.empty())
        return;
    if (value.size() != kAesBlockSize) {
        LogError("[protectedfield] iv must be %zu characters; the default is kept", kAesBlockSize);
        return;
    }
    settings.m_chainValue = value;
}
