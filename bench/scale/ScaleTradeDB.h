#pragma once

// A large seller's year in one encrypted trade database: trades of four
// shops over a year (the newest waiting to ship or to be paid, the older
// shipped, finished or closed), one to five sub-orders each, receivers with
// and without OAIDs, memos and messages, packages of the shipped trades in
// batches, and the operation log. The newest trades count as changed or
// added since the last opening. Every value follows from the row's number,
// so two databases of one shape are equal.
//
// The database is written through the program's own database layer, so the
// file is one the program opens; the large shapes are written once into a
// cache folder and reused by later runs.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CSQLite3DBEx;

namespace daxbench {

struct ScaleShape {
    int trades = 1000000; ///< sub-orders: 1 to 5 in turn, 3 per trade on average
    int packages = 200000;
    int logRows = 2000000;
    int changedTrades = 200000; ///< the newest trades, dbstate 2 or 3 with their sub-orders
};

/// The year of the issue: 1,000,000 trades, 3,000,000 sub-orders, 200,000
/// packages, 2,000,000 log rows, 200,000 trades changed.
ScaleShape SellerYear();
/// The same year scaled down to `trades` trades (packages, log rows and
/// changed trades in proportion).
ScaleShape ScaledYear(int trades);

/// The shops of the trades, in the order of their shares (40, 30, 20, 10 %).
const std::vector<std::wstring>& ScaleShops();
/// The trade number of row `i` (0-based, oldest first).
long long ScaleTid(int i);
/// "2025-01-01 00:00:00" plus the row's share of the year: when row `i` of
/// `trades` was created.
std::wstring ScaleCreated(int i, int trades);

/// Called after each written block: rows written so far, rows in all.
using ScaleProgress = std::function<void(long long done, long long total)>;

/// Writes the shape into an opened, keyed database whose tables exist and
/// are empty. Raises CppSQLite3Exception when a statement fails.
void WriteScaleTradeDB(CSQLite3DBEx& db, const ScaleShape& shape, const ScaleProgress& progress);

/// Creates `file` (which must not exist) as the program's trade database
/// keyed with the program's key, with its tables, and writes the shape.
void CreateScaleTradeDBFile(const std::filesystem::path& file, const ScaleShape& shape,
                            const ScaleProgress& progress);

/// The cached database of the shape, made first when the cache lacks it.
/// The cache key holds the shape, the generator's revision and the text of
/// every table and index an opening by this build makes, so a schema change
/// makes a new file. Callers copy
/// it before they write.
std::filesystem::path CachedScaleTradeDB(const ScaleShape& shape, const ScaleProgress& progress);

/// The folder of the cache: $DAX_BENCH_CACHE, else the build folder's
/// "bench-cache".
std::filesystem::path ScaleCacheFolder();

} // namespace daxbench
