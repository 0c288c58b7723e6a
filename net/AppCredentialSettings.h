#pragma once

// The program's own platform applications (key, secret, random number) come
// from a settings file, never from the program text. The file is JSON:
//   {"order": {"appkey": "...", "appsecret": "...", "random_num": "..."},
//    "goods": {...}, "main": {...}}

#include <filesystem>
#include <string>

/// The settings file's name in the program folder.
inline constexpr const char* kAppCredentialFileName = "appcredentials.json";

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

/// Reads the file; false (and an error line naming the file, never a value)
/// when it cannot be read or is not a JSON object. Missing members stay empty.
bool LoadAppCredentialSettings(const std::filesystem::path& file, AppCredentialSettings& settings);
