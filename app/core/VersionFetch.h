#pragma once

// Fetching the vendor's version file and starting the vendor's updater: the
// two steps of the version check that leave the process. Blocking; call
// them from a worker thread, never from the UI thread.

#include <filesystem>
#include <optional>
#include <string>

/// GETs the version file through the HTTP object; the reply, or none when the
/// transfer failed (an empty body arrives as the transport's failure text).
std::optional<std::string> FetchVersionFile(const std::string& address);

inline constexpr const char* kUpdaterFileName = "DaxUpdater.exe";

/// Starts the updater of the program folder with the updater's version-file
/// address as its only argument and does not wait for it. Refused (false,
/// logged) when the address is not http(s), or when expectedMd5 is not empty
/// and the updater's MD5 differs from it (letter case aside); false also when
/// the program cannot be started.
bool LaunchUpdater(const std::filesystem::path& programFolder, const std::string& updaterAddress,
                   const std::string& expectedMd5);
