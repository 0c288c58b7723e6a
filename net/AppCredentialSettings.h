#pragma once

// The program's own platform applications (key, secret, random number) come
// from the settings file, never from the program text: sections "app_order",
// "app_goods" and "app_main", each with the keys "appkey", "appsecret" and
// "random_num".

#include <filesystem>
#include <string>

struct AppCredential {
    std::wstring appKey;
    std::wstring appSecret;
    std::wstring randomNumber;

    bool IsComplete() const { return !appKey.empty() && !appSecret.empty(); }
};

/// The three application entries, in the order the credential list adds them.
struct AppCredentialSettings {
    AppCredential order;
    AppCredential goods;
    AppCredential main;
};

/// Reads the three sections; false (and an error line naming the file, never
/// a value) when the file does not exist. Missing keys stay empty.
bool LoadAppCredentialSettings(const std::filesystem::path& file, AppCredentialSettings& settings);
