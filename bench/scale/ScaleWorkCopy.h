#pragma once

// A bench run's own copy of a cached seller's year, opened by the program
// as the shop trade database ("tbtrade") under a root folder of the run
// beside the cache; removed when the run ends.

#include "bench/scale/ScaleTradeDB.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace daxbench {

inline void ReportScaleProgress(long long done, long long total)
{
    std::fprintf(stderr, "\rwriting the seller's year: %lld / %lld trades", done, total);
    if (done == total)
        std::fprintf(stderr, "\n");
}

/// The run's folder "<cache>/<name>-<pid>", made the database root folder.
inline std::filesystem::path ScaleRunFolder(const std::string& name)
{
    static const std::filesystem::path folder = [&name] {
        const auto dir = ScaleCacheFolder() / (name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        SetDatabaseRootFolder(dir);
        return dir;
    }();
    return folder;
}

/// The seller's year, or with DAX_SCALE_TRADES=N in the environment a year of N
/// trades (quicker to make while trying).
inline ScaleShape ChosenScaleYear()
{
    const char* trades = std::getenv("DAX_SCALE_TRADES");
    return trades && std::atoi(trades) > 0 ? ScaledYear(std::atoi(trades)) : SellerYear();
}

/// Copies the cached year of the shape into "<run folder>/<folder>/tborder2.db"
/// (made first when the cache lacks it) and opens it as the program does.
inline std::unique_ptr<CUserTradeDB> OpenScaleCopy(const std::string& run, const ScaleShape& shape,
                                                   const std::wstring& folder)
{
    const auto start = std::chrono::steady_clock::now();
    const std::filesystem::path source = CachedScaleTradeDB(shape, ReportScaleProgress);
    const std::filesystem::path target =
        ScaleRunFolder(run) / std::filesystem::path(folder) / "tborder2.db";
    std::filesystem::remove_all(target.parent_path());
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(source, target);
    auto db = std::make_unique<CUserTradeDB>();
    if (db->Open(folder, 1) != 1)
        throw std::runtime_error("the copy of the seller's year cannot be opened");
    std::fprintf(stderr, "%d trades ready in %.1f s\n", shape.trades,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return db;
}

} // namespace daxbench
