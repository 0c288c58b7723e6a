#pragma once

// The one way between a wide file name and the file system. The system takes
// names as bytes, and this program's bytes are UTF-8 whatever the locale says:
// a std::filesystem::path or file stream made straight from a wide text
// converts through the classic "C" conversion and throws on the first
// character outside ASCII. scripts/check-wide-paths keeps it the only way.

#include <filesystem>
#include <string>
#include <string_view>

/// The path the system is given for a wide file name: its UTF-8 bytes.
std::filesystem::path Utf8Path(std::wstring_view path);
/// The wide text of a path, its bytes read as UTF-8 (a byte that is not
/// UTF-8 shows as U+FFFD); never throws.
std::wstring WidePath(const std::filesystem::path& path);
/// Every byte of the file of that wide name; empty when it cannot be opened
/// or read (a missing file, a folder).
std::string ReadFileBytes(std::wstring_view path);
