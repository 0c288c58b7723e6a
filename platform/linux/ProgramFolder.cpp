#include "platform/ProgramFolder.h"

std::filesystem::path ProgramFilePath()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : path;
}

std::filesystem::path ProgramFolder()
{
    const auto file = ProgramFilePath();
    if (file.empty())
        return {};
    // An empty last element makes the folder print with its trailing separator.
    return file.parent_path() / "";
}
