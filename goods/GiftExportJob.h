#pragma once

// The gift parcel export, without any window: a UTF-16 tab-separated file
// (the lists' CSV format) with two header lines from the template, then one
// line per parcel id that still has a row in the gift database's package
// table. Runs on the caller's thread; stops between parcels when asked.

#include "common/StopEvent.h"
#include "goods/CsvExportJob.h"
#include "goods/GiftExportTemplate.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CUserDB;

/// The select of one parcel by id: the columns an item's index counts, 0-18.
const std::wstring& GiftExportSelect();

/// The index of the price column (cents, written as yuan with two decimals).
inline constexpr int kGiftExportPriceIndex = 3;
/// The last column of the select.
inline constexpr int kGiftExportLastIndex = 18;

struct GiftExportRequest {
    std::filesystem::path path;
    std::vector<GiftExportField> fields; ///< the template, in file order
    std::vector<std::wstring> ids;       ///< package ids, in the list's order
};

/// Writes the file; progress is called after each id with the number done.
CsvExportResult RunGiftExport(const GiftExportRequest& request, CUserDB& giftDb,
                              const CStopEvent& stop, const std::function<void(size_t)>& progress);
