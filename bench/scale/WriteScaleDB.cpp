// Writes a seller's year as the trade database of a program folder
// (<folder>/tbtrade/tborder2.db), keyed with the key of the folder's
// daxClient.ini (the default key without one), so the program opens it:
//   dax_write_scale_db <program folder> [trades]
// The default is the full year (1,000,000 trades); a smaller number scales
// the packages, log rows and changed trades in proportion. Prints the time
// taken and the number of trades waiting to ship with a sub-order without
// a refund (what "等待发货的订单" lists).

#include "bench/scale/ScaleTradeDB.h"
#include "db/DatabaseKey.h"
#include "db/SQLite3DBEx.h"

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
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    LoadDatabaseKeySetting(folder / "daxClient.ini");
    const std::filesystem::path file = folder / "tbtrade" / "tborder2.db";
    const auto start = std::chrono::steady_clock::now();
    int waiting = 0;
    try {
        std::filesystem::create_directories(file.parent_path());
        daxbench::CreateScaleTradeDBFile(file, daxbench::ScaledYear(trades), nullptr);
        CSQLite3DBEx db;
        db.open(file.c_str());
        db.key(DatabaseKey());
        waiting = db.execScalar(
            "select count(*) from trade b where b.status='WAIT_SELLER_SEND_GOODS' and b.dbflag=0 "
            "and exists(select 1 from tradeorder a where a.tid=b.tid and "
            "a.status='WAIT_SELLER_SEND_GOODS' and a.refund_status in ('NO_REFUND','CLOSED'));");
    } catch (const CppSQLite3Exception& error) {
        std::fprintf(stderr, "%s\n", error.errorMessage());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("%d trades written in %.1f s\nwaiting to ship: %d\n", trades,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                waiting);
    return 0;
}
