#pragma once

// The fuzz input as a file for readers that take a path: one file in memory
// per target (named for the logs), rewritten for every input.

#include "common/TextConversion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

/// The path of the file now holding the bytes; empty when it could not be written.
inline std::wstring InputAsFile(const char* name, const uint8_t* data, size_t size)
{
    static const int fd = memfd_create(name, 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return {};
    return Utf8ToWide("/proc/self/fd/" + std::to_string(fd));
}
