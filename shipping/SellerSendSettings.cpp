/*
 * Keeps three texts as UTF-8 values in one section of an ini file; both directions take the path
 * from the caller.
 */
#include "shipping/SellerSendSettings.h"

#include "common/TextConversion.h"
#include "platform/PrivateProfile.h"
#include "platform/ProgramFolder.h"

namespace {

constexpr const char* kSection = "system";
constexpr size_t kCapacity = 1024;

std::wstring Read(const char* key, const std::filesystem::path& file)
{
    return Utf8ToWide(GetPrivateProfileString(kSection, key, "", kCapacity, file));
}

} // namespace

std::filesystem::path SellerSendSettingsFile()
{
    return ProgramFolder() / "sellersend.ini";
}

SellerSendSettings LoadSellerSendSettings(const std::filesystem::path& file)
{
    // The braces fill the struct by position, so the order of these reads must match the order of
    // its members.
    return {Read("name", file), Read("mobile", file), Read("amount", file)};
}

bool SaveSellerSendSettings(const SellerSendSettings& settings, const std::filesystem::path& file)
{
    // All three go, each written whatever became of the one before.
    bool written = WritePrivateProfileString(kSection, "name", WideToUtf8A(settings.name), file);
    // &= still evaluates its right side when written is already false; && would skip the keys that
    // remain.
    written &= WritePrivateProfileString(kSection, "mobile", WideToUtf8A(settings.mobile), file);
    written &= WritePrivateProfileString(kSection, "amount", WideToUtf8A(settings.amount), file);
    return written;
}
