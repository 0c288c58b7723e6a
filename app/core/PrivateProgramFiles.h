#pragma once

// The program's own files in its folder, made readable by others by earlier
// versions or a loose umask, are taken back at start-up.

#include <filesystem>

/// Takes group and others' rights from the system database, the log, the
/// lock, the settings, the crash reports and the folders the program makes
/// (its working folders and every database folder, with all they hold). The
/// program folder itself and anything else in it stay as they are.
void KeepProgramFilesPrivate(const std::filesystem::path& programFolder);
