#pragma once

#include <filesystem>

namespace daxtest {

/// The folder of the test fixtures (tests/data/), with a trailing separator.
std::filesystem::path TestDataDir();

/// The shared design folder beside the project (cipher fixtures live there).
std::filesystem::path SharedDir();

/// A fresh, empty temporary folder for one test; removed by the caller or at exit.
std::filesystem::path MakeTempDir(const char* tag);

} // namespace daxtest
