#pragma once

// The export file of a summary window: UTF-16LE with the mark FF FE, a
// header line, one line per detail record in the order the records were
// added, then one per footer (totals) record. Cells are unquoted, each
// followed by TAB; every line ends with TAB and CR LF. A TAB, CR or LF inside
// a text becomes a blank and a text holding a double quote is quoted with
// its quotes doubled, so no cell can start a column or line of its own.

#include "goods/SummaryReportRecord.h"

#include <filesystem>
#include <memory>
#include <vector>

enum class SummaryKind { Sales, Express };

/// The header cells of a kind.
std::vector<std::wstring> SummaryCsvHeader(SummaryKind kind);

/// Writes the file anew; false when it cannot be created or a write fails.
/// Records that are not summary records are skipped.
bool WriteSummaryCsv(const std::filesystem::path& path, SummaryKind kind,
                     const std::vector<std::unique_ptr<CDReportRecordBase>>& records,
                     const std::vector<std::unique_ptr<CDReportRecordBase>>& footers);
