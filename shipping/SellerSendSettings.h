#pragma once

// "sellersend.ini" in the program folder: the courier and the amount limit
// the seller-delivery run last used, section "system", keys "name",
// "mobile" and "amount". Read when its dialog opens, written when it closes
// with OK. UI thread.

#include <filesystem>
#include <string>

struct SellerSendSettings {
    std::wstring name;
    std::wstring mobile;
    std::wstring amount; ///< as typed
};

/// The program folder's file.
std::filesystem::path SellerSendSettingsFile();

/// Missing file or keys read as empty texts.
SellerSendSettings LoadSellerSendSettings(const std::filesystem::path& file);
/// False when the file could not be written (the old file stays).
bool SaveSellerSendSettings(const SellerSendSettings& settings, const std::filesystem::path& file);
