/*
 * Produces the search records that the package and batch list statements are built from, either
 * out of the search pane's form or from a numbered quick operation, and reads the express names
 * offered as a filter. Form values pass through as state codes, so a code's meaning lies in the
 * query builder. An empty text in a record means that filter is not applied.
 */
#include "packages/PackageSearchRecords.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "search/AreaSetStore.h"

#include <ctime>

namespace {

// A time without a date gives no bound at all.
std::wstring TimeBound(const std::wstring& date, const std::wstring& time)
{
    return date.empty() ? std::wstring() : date + L' ' + time;
}

// The subtraction may leave the day at zero or below; mktime carries it into the month before.
// Seven days back from 3 March 2023 makes day -4, which becomes 2023-02-24.
std::wstring DaysBack(TimeValue now, int days)
{
    const std::time_t seconds = static_cast<std::time_t>(now);
    std::tm day{};
    localtime_r(&seconds, &day);
    day.tm_mday -= days;
    day.tm_hour = 12; // clear of daylight-saving edges
    // Lets mktime work out daylight saving for the new day instead of keeping today's.
    day.tm_isdst = -1;
    std::mktime(&day);
    wchar_t text[16];
    std::swprintf(text, 16, L"%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
    return text;
}

// Codes as the query builder reads them: 1 yes and 2 no, but 3 and 4 for the invoice, and 0 for no
// condition. Id 8, {1, 0, 0, 6, 7}, thus means shipped, with a shipping time from seven days ago.
struct QuickRecord {
    int consignState;
    int waybillPrintState;
    int invoicePrintState;
    int timeColumn;
    int daysBack; ///< -1: no from time
};

// Ids 1-5 wait for shipping; 6-10 were shipped since a day.
constexpr QuickRecord kQuickRecords[kPackageQuickOperationCount] = {
    {2, 2, 0, 1, -1}, {2, 0, 4, 1, -1}, {2, 1, 0, 1, -1}, {2, 0, 3, 1, -1}, {2, 1, 3, 1, -1},
    {1, 0, 0, 6, 0},  {1, 0, 0, 6, 3},  {1, 0, 0, 6, 7},  {1, 0, 0, 6, 30}, {1, 0, 0, 6, 90},
};

} // namespace

// On false, param is only partly set, with its provinces cleared and the rest as before, so it
// must not be searched with.
bool BuildPackageSearchParam(const PackageSearchForm& form, const AreaSetStatesReader& readStates,
                             PackageSearchParam& param)
{
    param.receiverStates.clear();
    if (form.areaSet >= 1 && readStates) {
        const AreaSetStatesRead read = readStates(form.areaSet);
        if (read.failed)
            return false;
        // A set that is read without failure but has no states leaves the province filter off.
        if (read.states)
            param.receiverStates = QuotedStates(*read.states);
    }
    param.kind = 0;
    param.view = form.showBatches ? 1 : 0;
    // Selections below 1 stand for no particular company, whatever text the box shows.
    param.expressName = form.expressSelection >= 1 ? form.expressText : std::wstring();
    param.consignState = form.consignState;
    param.waybillPrintState = form.waybillPrintState;
    param.invoicePrintState = form.invoicePrintState;
    param.sortOrder = form.sortOrder;
    param.timeColumn = form.timeColumn;
    param.timeFrom = TimeBound(form.fromDate, form.fromTime);
    param.timeTo = TimeBound(form.toDate, form.toTime);
    param.pageNo = LeadingNumber(form.pageNo);
    param.pageSize = LeadingNumber(form.pageSize);
    return true;
}

// An unknown id still gives a usable record: the first page with no conditions.
PackageSearchParam PackageQuickSearchParam(int id, TimeValue now, int pageSize)
{
    PackageSearchParam param;
    param.pageNo = 1;
    param.pageSize = pageSize;
    if (id < 1 || id > kPackageQuickOperationCount)
        return param;
    const QuickRecord& quick = kQuickRecords[id - 1];
    param.consignState = quick.consignState;
    param.waybillPrintState = quick.waybillPrintState;
    param.invoicePrintState = quick.invoicePrintState;
    param.timeColumn = quick.timeColumn;
    // Zero days back is today, so only -1 leaves the from time empty.
    if (quick.daysBack >= 0)
        param.timeFrom = DaysBack(now, quick.daysBack);
    return param;
}

// Grouping by cp_code gives one name per company code, even when several templates share it.
std::vector<std::wstring> LoadPackageExpressNames(CSQLite3DBEx& db)
{
    CppSQLite3Table table =
        db.GetReadOnlyTableWide(L"select id,logistics_name from custom_express_print_templates "
                                L"GROUP BY cp_code order by id asc;"); // no fields: the read failed
    // A table without templates still has its two fields, so it returns an empty list without
    // logging an error.
    if (table.numFields() == 0) {
        LogError("package search: the express companies could not be read");
        return {};
    }
    std::vector<std::wstring> names(table.numRows());
    for (int row = 0; row < table.numRows(); ++row) {
        table.setRow(row);
        names[row] = Utf8ToWide(table.getStringField(1));
    }
    return names;
}
