#pragma once

// The fuzz input as a file for readers that take a path: one file in memory
// per target (named for the logs), or a named file in a private folder of
// the target's where the name or the files beside it matter; either is
// rewritten for every input.

#include "common/TextConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>
#include <vector>

/// The path of the file now holding the bytes; empty when it could not be written.
inline std::wstring InputAsFile(const char* name, const uint8_t* data, size_t size)
{
    static const int fd = memfd_create(name, 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return {};
    return Utf8ToWide("/proc/self/fd/" + std::to_string(fd));
}

/// A new folder of mode 0700 under /tmp, its name beginning with prefix;
/// it goes with its files when the run ends.
inline std::string MakePrivateFolder(const std::string& prefix)
{
    struct Folders {
        ~Folders()
        {
            std::error_code ignored;
            for (const std::string& folder : made)
                std::filesystem::remove_all(folder, ignored);
        }
        std::vector<std::string> made;
    };
    static Folders folders;
    std::string folder = "/tmp/" + prefix + ".XXXXXX";
    if (mkdtemp(folder.data()) == nullptr)
        std::abort();
    folders.made.push_back(folder);
    return folder;
}

/// Replaces the file's content by the bytes; false when it could not be written.
inline bool WriteInputFile(const std::string& path, const uint8_t* data, size_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const bool written = write(fd, data, size) == ssize_t(size);
    close(fd);
    return written;
}
