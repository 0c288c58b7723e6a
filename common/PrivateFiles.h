#pragma once

// Files and folders the program makes are its own: 0600 and 0700, whatever
// the umask it was started with. The shop sessions, the trade databases, the
// log and the crash reports are read by no other user of the machine.

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

constexpr unsigned kPrivateFileMode = 0600;
constexpr unsigned kPrivateFolderMode = 0700;

/// From now on the process creates nothing group or others can use, also
/// through libraries that name their own modes (SQLite, log4cpp).
void UsePrivateCreationMask();

/// open() with O_CREAT added; a file it opens for writing ends 0600. A file
/// descriptor, or -1 with errno.
int OpenPrivateFile(const std::filesystem::path& file, int flags);
/// fopen() for writing ("w", "wb", "a", ...) with the file 0600; null with
/// errno on failure.
std::FILE* OpenPrivateStream(const std::filesystem::path& file, const char* mode);
/// mkdir() with mode 0700; true when made. An existing folder is left.
bool MakePrivateFolder(const std::filesystem::path& folder);
/// Every missing folder of the path made 0700, outermost first; folders
/// that exist are left as they are. An error code when one could not be made.
std::error_code MakePrivateFolders(const std::filesystem::path& folder);

/// Writes the bytes as the whole new content of the file: to "<file>.tmp",
/// 0600, synced, then renamed over the file, so a crash leaves the old
/// content or the new one. An error code when nothing was replaced (the old
/// file is then as it was).
std::error_code ReplaceFileContent(const std::filesystem::path& file, std::string_view bytes);

/// Takes group and others' rights from a file, or from a folder and all it
/// holds. Failures are ignored: what cannot be changed stays as it is.
void KeepPrivate(const std::filesystem::path& path);
