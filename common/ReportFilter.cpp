#include "common/ReportFilter.h"

#include "common/ReportRecordBase.h"

std::vector<std::wstring> SplitFilterKeywords(std::wstring_view text)
{
    std::vector<std::wstring> keywords;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos)
            end = text.size();
        if (end > start)
            keywords.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return keywords;
}

namespace {

bool KeywordOccurs(const CXTPReportRecord& record, const std::wstring& keyword,
                   const std::vector<int>& searchedItems, bool includePreview)
{
    for (int index : searchedItems) {
        const CXTPReportRecordItem* item = record.GetItem(index);
        if (item && item->GetFilterText().find(keyword) != std::wstring::npos)
            return true;
    }
    const CXTPReportRecordItemPreview* preview = record.GetItemPreview();
    return includePreview && preview &&
           preview->GetPreviewText().find(keyword) != std::wstring::npos;
}

} // namespace

bool RecordMatchesKeywords(const CXTPReportRecord& record,
                           const std::vector<std::wstring>& keywords,
                           const std::vector<int>& searchedItems, ReportFilterMode mode,
                           bool includePreview)
{
    for (const std::wstring& keyword : keywords) {
        bool found = KeywordOccurs(record, keyword, searchedItems, includePreview);
        if (mode == ReportFilterMode::AllKeywords && !found)
            return false;
        if (mode == ReportFilterMode::AnyKeyword && found)
            return true;
    }
    return mode == ReportFilterMode::AllKeywords;
}
