#pragma once

// The temporary folder of one bench run.

#include <filesystem>
#include <string>
#include <unistd.h>

namespace daxbench {

/// "<temp>/<name>-<process id>", created; the bench removes it when done.
inline std::filesystem::path ProcessTempFolder(const std::string& name)
{
    auto folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace daxbench
