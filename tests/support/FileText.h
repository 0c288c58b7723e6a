#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace daxtest {

/// The file's bytes; empty when it cannot be read.
inline std::string ReadFileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace daxtest
