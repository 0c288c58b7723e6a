#pragma once

// Where the account databases live: a folder per database beside the
// program (the root folder), with a file chosen by a kind number.

#include <filesystem>
#include <string>
#include <string_view>

/// The folder that holds the database folders; the program folder unless
/// set (tests and portable installs point it elsewhere).
std::filesystem::path DatabaseRootFolder();
/// Sets the root folder; an empty path restores the program folder.
void SetDatabaseRootFolder(const std::filesystem::path& folder);

/// The file name of a database kind, or an empty text for a kind that names
/// no file. Kind 999 (a backup) is named after the current local time.
std::wstring DatabaseFileName(int kind);

/// A folder name for an account name that cannot leave the root folder:
/// plain names stay as they are; names with separators, "." or "..", NUL or
/// control characters, or of excessive length become a cleaned name with a
/// hash of the original, the same for the same name.
std::wstring SafeFolderName(std::wstring_view name);
