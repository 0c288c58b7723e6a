/*
 * Reads the two values through one helper that falls back to the built-in defaults, and puts them
 * into the globals. The profile reader takes narrow text, hence the conversion both ways.
 */
#include "goods/GiftAppSettings.h"

#include "common/TextConversion.h"
#include "goods/GiftSiteClient.h"
#include "platform/PrivateProfile.h"

void LoadGiftAppSettings(const std::filesystem::path& settingsFile)
{
    const auto read = [&](const char* key, const wchar_t* fallback) {
        return Utf8ToWide(
            GetPrivateProfileString("gift", key, WideToUtf8A(fallback).c_str(), 256, settingsFile));
    };
    g_GiftAppKey.Set(read("appkey", kGiftDefaultAppKey));
    g_GiftAppSecret.Set(read("appsecret", kGiftDefaultAppSecret));
}
