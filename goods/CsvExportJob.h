#pragma once

// One CSV export run, without any window: the file is created, the header
// written, then one row per record key until the keys run out or stop is
// set. The dialog runs it on its worker thread.

#include "common/StopEvent.h"
#include "goods/CsvExportKinds.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class CsvExportResult {
    Done,
    Stopped,      ///< stop was set; the rows written so far stay
    CannotCreate, ///< the file could not be created; nothing was written
    WriteFailed,  ///< a write failed (disk full, ...): the file is incomplete
};

struct CsvExportRequest {
    std::filesystem::path path;
    std::vector<std::wstring> headerNames; ///< of the chosen fields, in order
    /// Writes the header lines instead of the one line of headerNames.
    std::function<void(CsvExportWriter& writer)> writeHeader;
    std::vector<int> fieldIds;      ///< the chosen fields, in order
    std::vector<std::wstring> keys; ///< one per row
};

/// Writes the row of one key (nothing when the key names no record).
using CsvRowWriter = std::function<void(CsvExportWriter& writer, const std::wstring& key,
                                        const std::vector<int>& fields)>;

/// Runs the export; progress is called after each key with the number done.
CsvExportResult RunCsvExport(const CsvExportRequest& request, const CsvRowWriter& writeRow,
                             const CStopEvent& stop, const std::function<void(size_t)>& progress);

class CPreparedLookup;
class CUserDB;
/// The select by one key (sql: "... where id=?") of one export run: on a
/// connection of its own that reads in batches of keys, or on the database
/// itself when no second connection opens.
std::shared_ptr<CPreparedLookup> MakeExportLookup(CUserDB& db, const std::wstring& sql);

/// Row writers of the database kinds: each loads the record by its key
/// (sub-order id, package id, trade id) from the trade database.
CsvRowWriter OrderLineRowWriter(CUserDB& db);
CsvRowWriter PackageRowWriter(CUserDB& db);
CsvRowWriter TradeRowWriter(CUserDB& db);
/// The exchange kind writes the slips in order, one per key, until they run out.
CsvRowWriter ExchangeSlipRowWriter(std::vector<ExchangeSlipValues> slips);
