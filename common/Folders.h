#pragma once

// The program's own folder, folder chains, whole-buffer file writes, files
// set aside and the version of the program's executable. Paths are wide texts, passed to the
// system as UTF-8.

#include <cstddef>
#include <string>

/// The folder of the running executable, ending with "/"; empty when the
/// system does not tell.
std::wstring GetModuleDirectory();

/// Creates every missing folder along an absolute path, up to its last "/":
/// a last component without "/" after it is not created, so callers pass
/// folder paths ending with "/". Relative paths and paths longer than the
/// system's limit create nothing; failures are ignored.
void CreateDirectoryPath(const std::wstring& path);

/// Writes the bytes as the whole content of the file, creating it when
/// missing. Returns 1 when all bytes were written. A file that cannot be
/// opened, or is locked by another writer, gives 0 and is left as it was; a
/// short write removes the file and gives 0.
int WriteBufferToFile(const std::wstring& path, const void* bytes, size_t length);

/// Moves the file to "<stem>.<tag>-<n><extension>" beside it, n the first
/// free number from 1, so what it held can still be recovered. True when
/// there was no file or it moved; aside then receives the new path (empty
/// when there was no file).
bool SetFileAside(const std::wstring& path, const std::wstring& tag, std::wstring* aside = nullptr);

/// Records the version the build gives the program's executable (Linux
/// executables carry no version resource).
void SetModuleFileVersion(const std::wstring& version);
/// The version of a file: the recorded version for the running executable,
/// an empty text for any other file.
std::wstring GetFileVersionString(const std::wstring& path);
