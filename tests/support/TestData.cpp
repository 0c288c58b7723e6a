/*
 * Locates the fixtures and makes temporary folders named from tag, process id and a counter, so
 * that repeated calls and concurrent processes get different ones.
 */
#include "tests/support/TestData.h"

#include <atomic>
#include <string>
#include <unistd.h>

namespace daxtest {

std::filesystem::path TestDataDir()
{
    return DAX_TEST_DATA_DIR;
}

std::filesystem::path MakeTempDir(const char* tag)
{
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("dax-" + std::string(tag) + "-" + std::to_string(getpid()) + "-" +
                std::to_string(counter++));
    // Process ids are reused, so an earlier run may have left a folder of this name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace daxtest
