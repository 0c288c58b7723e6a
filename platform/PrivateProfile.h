#pragma once

// Reads and writes ini files the way the Windows private-profile functions do:
// "[section]" headers and "key=value" lines; section and key names compared
// without regard to ASCII case (the first match wins); values trimmed of blanks
// and of one pair of enclosing quotes; the caller's default for a missing file,
// section or key. Text is UTF-8, as the file is. Each call reads or rewrites
// the whole file and keeps no state, so calls from several threads on
// different files are independent.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

/// The key's value, cut to at most capacity - 1 UTF-16 code units (the size of
/// the caller's buffer, as on Windows) without splitting a character; the
/// default when the file, section or key is missing.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, size_t capacity,
                                    const std::filesystem::path& file);

/// The key's value read as a decimal number: an optional sign, then digits up
/// to the first other character (text without digits reads as 0; overflow
/// wraps around 32 bits). The default when the key is missing or empty.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::filesystem::path& file);

/// Sets key=value in the section, replacing the key's line or adding the key
/// (and the section) when missing; other lines stay as they were. The file is
/// created when missing and replaced in one rename, so a failed write leaves
/// the old file. Returns false when the file cannot be written.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file);
