#pragma once

// The grid's keyword filter: the filter text holds one keyword per line; a
// record is shown when all (or any) keywords occur, case-sensitively, in the
// caption of some searched column or, in preview mode, in its preview text.

#include <string>
#include <string_view>
#include <vector>

class CXTPReportRecord;

enum class ReportFilterMode { AllKeywords, AnyKeyword };

/// The keywords of a filter text: pieces between CR and LF, empty ones skipped.
std::vector<std::wstring> SplitFilterKeywords(std::wstring_view text);

/// A keyword, also as UTF-8 for records that keep their texts so.
struct ReportFilterKeyword {
    std::wstring text;
    std::string utf8;
    bool utf8Exact = true; ///< false: UTF-8 cannot carry the keyword unchanged
};
std::vector<ReportFilterKeyword> MakeFilterKeywords(std::wstring_view filterText);

/// The keyword test for one record. searchedItems are the item indexes of the
/// visible, filterable columns.
bool RecordMatchesKeywords(const CXTPReportRecord& record,
                           const std::vector<ReportFilterKeyword>& keywords,
                           const std::vector<int>& searchedItems, ReportFilterMode mode,
                           bool includePreview);
