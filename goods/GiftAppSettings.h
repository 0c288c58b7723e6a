#pragma once

// The gift site's default app key and secret (settings "[gift] appkey" and
// "appsecret"), with which gift requests are signed until a binding
// replaces them.

#include <filesystem>

/// Sets g_GiftAppKey and g_GiftAppSecret from the file; a missing key keeps
/// the built-in default.
void LoadGiftAppSettings(const std::filesystem::path& settingsFile);
