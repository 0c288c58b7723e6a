#pragma once

// The order the report grid sorts its records in: the grouping columns
// first, then the sort columns, each read through the records' items; equal
// records keep the order they came in. Used by the grid core only.

#include "common/ReportRecordBase.h"

#include <cstddef>
#include <vector>

/// One column of the order: the item it reads and its direction; groups
/// compares the group identity (else the group caption) instead of the value.
struct ReportSortKey {
    int item;
    bool ascending;
    bool groups;
};

/// Whether a sorts before b.
bool ReportRecordLess(const CDReportRecordBase& a, const CDReportRecordBase& b,
                      const std::vector<ReportSortKey>& keys);

/// Stable sort of the records.
void SortReportRecords(std::vector<CDReportRecordBase*>& records, std::vector<ReportSortKey> keys);

/// Merges records sorted on their own into the sorted ones shown: each goes
/// after the shown records it ties with, as a stable sort of all of them in
/// record order would place it, since every shown record came first. gaps
/// receives, per added record, the position in shown it goes before.
std::vector<CDReportRecordBase*> MergeSortedRecords(const std::vector<CDReportRecordBase*>& shown,
                                                    const std::vector<CDReportRecordBase*>& added,
                                                    const std::vector<ReportSortKey>& keys,
                                                    std::vector<size_t>& gaps);
