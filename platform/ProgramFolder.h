#pragma once

// Where the running executable lies. Every file the program keeps beside
// itself (settings, databases, layouts, crash reports, the instance lock) is
// named from the program folder.

#include <filesystem>

/// The full path of the running executable; empty when it cannot be found.
std::filesystem::path ProgramFilePath();

/// The executable's folder with a trailing separator ("/opt/dax/"); empty
/// when the executable cannot be found, so names built on it are relative.
std::filesystem::path ProgramFolder();
