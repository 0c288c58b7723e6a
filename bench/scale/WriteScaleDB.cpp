// Writes a seller's year into <folder>/tborder2.db, keyed with the
// program's key, so the program opens it as the trade database:
//   dax_write_scale_db <folder> [trades]
// The default is the full year (1,000,000 trades); a smaller number scales
// the packages, log rows and changed trades in proportion.

#include "bench/scale/ScaleTradeDB.h"
#include "db/CppSQLite3.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <folder> [trades]\n", argv[0]);
        return 2;
    }
    const int trades = argc == 3 ? std::atoi(argv[2]) : daxbench::SellerYear().trades;
    if (trades <= 0) {
        std::fprintf(stderr, "the number of trades must be positive\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const auto start = std::chrono::steady_clock::now();
    try {
        std::filesystem::create_directories(folder);
        daxbench::CreateScaleTradeDBFile(folder / "tborder2.db", daxbench::ScaledYear(trades),
                                         nullptr);
    } catch (const CppSQLite3Exception& error) {
        std::fprintf(stderr, "%s\n", error.errorMessage());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("%d trades written in %.1f s\n", trades,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
