#pragma once

// A stand-in for a program the code under test starts (a browser, an
// opener): a shell script that records the arguments it was given.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace daxtest {

/// Writes an executable script at `program` that stores its arguments,
/// NUL-terminated, in `record` (renamed into place once complete).
inline std::filesystem::path WriteArgumentRecorder(const std::filesystem::path& program,
                                                   const std::filesystem::path& record)
{
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" << record.string()
                           << ".part' && mv '" << record.string() << ".part' '" << record.string()
                           << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return program;
}

/// The arguments in `record`, waiting up to ten seconds for the script to
/// write them; empty when it never did.
inline std::vector<std::string> WaitForRecordedArguments(const std::filesystem::path& record)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(record, std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(in, argument, '\0');)
        arguments.push_back(argument);
    return arguments;
}

} // namespace daxtest
