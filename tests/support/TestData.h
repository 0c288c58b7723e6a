#pragma once

#include <filesystem>

namespace daxtest {

/// The folder of the test fixtures (tests/data/), with a trailing separator.
std::filesystem::path TestDataDir();

/// A fresh, empty temporary folder for one test; removed by the caller or at exit.
std::filesystem::path MakeTempDir(const char* tag);

} // namespace daxtest
