/*
 * Decides whether a grid record passes the keyword filter. MakeFilterKeywords splits the filter
 * text once and prepares the keywords in both forms, so RecordMatchesKeywords can test record
 * after record without converting them again. A keyword is looked for in the searched columns
 * first, by asking the record itself and then falling back to the cell item, and in the preview
 * last.
 */
#include "common/ReportFilter.h"

#include "common/ReportCellTexts.h"
#include "common/ReportRecordBase.h"
#include "common/TextConversion.h"

std::vector<std::wstring> SplitFilterKeywords(std::wstring_view text)
{
    std::vector<std::wstring> keywords;
    size_t start = 0;
    while (start <= text.size()) {
        // For "a\r\nb" the pieces are a, an empty one between CR and LF, which is dropped, and b;
        // start then becomes 5, past the size of 4, and the loop ends.
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos)
            end = text.size();
        if (end > start)
            keywords.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return keywords;
}

std::vector<ReportFilterKeyword> MakeFilterKeywords(std::wstring_view filterText)
{
    std::vector<ReportFilterKeyword> keywords;
    for (std::wstring& text : SplitFilterKeywords(filterText)) {
        ReportFilterKeyword keyword;
        keyword.utf8Exact = FitsUtf8Exactly(text);
        if (keyword.utf8Exact)
            keyword.utf8 = WideToUtf8A(text);
        // Moved last, since the UTF-8 form is made from the same string.
        keyword.text = std::move(text);
        keywords.push_back(std::move(keyword));
    }
    return keywords;
}

namespace {

bool KeywordOccurs(const CXTPReportRecord& record, const ReportFilterKeyword& keyword,
                   const std::vector<int>& searchedItems, bool includePreview)
{
    for (int index : searchedItems) {
        // A record that keeps the cell's text itself answers without an item.
        if (const int found = record.FindKeyword(index, keyword); found >= 0) {
            // Zero is a definite no for this column; only a negative answer leads to the item
            // below.
            if (found)
                return true;
            continue;
        }
        const CXTPReportRecordItem* item = record.GetItem(index);
        if (item && item->GetFilterText().find(keyword.text) != std::wstring::npos)
            return true;
    }
    const CXTPReportRecordItemPreview* preview = record.GetItemPreview();
    return includePreview && preview &&
           preview->GetPreviewText().find(keyword.text) != std::wstring::npos;
}

} // namespace

bool RecordMatchesKeywords(const CXTPReportRecord& record,
                           const std::vector<ReportFilterKeyword>& keywords,
                           const std::vector<int>& searchedItems, ReportFilterMode mode,
                           bool includePreview)
{
    for (const ReportFilterKeyword& keyword : keywords) {
        bool found = KeywordOccurs(record, keyword, searchedItems, includePreview);
        if (mode == ReportFilterMode::AllKeywords && !found)
            return false;
        if (mode == ReportFilterMode::AnyKeyword && found)
            return true;
    }
    // Also reached with an empty keyword list: AllKeywords then shows the record and AnyKeyword
    // hides it.
    return mode == ReportFilterMode::AllKeywords;
}
