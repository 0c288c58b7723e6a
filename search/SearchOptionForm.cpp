/*
 * Converts the state of the search form into the parameter structs of two searches and works out
 * the date ranges of its presets. Both BuildSearchParam overloads first resolve the chosen area
 * set through the caller's reader, then copy the shared fields, then set their own. The only
 * failure is an area set that could not be read.
 */
#include "search/SearchOptionForm.h"

#include "common/SqlLiteral.h"
#include "search/AreaSetStore.h"

#include <climits>
#include <ctime>
#include <cwctype>

namespace {

// Gives a list such as 'a','b' for an SQL "in"; with no shop ticked it is empty.
std::wstring QuotedShops(const SearchOptionForm& form)
{
    std::wstring shops;
    for (const auto& [nick, ticked] : form.shops) {
        if (!ticked)
            continue;
        if (!shops.empty())
            shops += L',';
        AppendSqlQuoted(shops, nick);
    }
    return shops;
}

// A time without a date gives no bound at all, so clearing the date alone lifts the limit.
std::wstring TimeBound(const std::wstring& date, const std::wstring& time)
{
    return date.empty() ? std::wstring() : date + L' ' + time;
}

/// The receiver provinces of the chosen set; false when they could not be read.
bool ReceiverStates(const SearchOptionForm& form, const AreaSetStatesReader& readStates,
                    std::wstring& states)
{
    states.clear();
    // No chosen set, or no reader to ask, counts as success with empty states.
    if (form.areaSet < 1 || !readStates)
        return true;
    const AreaSetStatesRead read = readStates(form.areaSet);
    if (read.failed)
        return false;
    // A deleted or empty set means no province condition.
    if (read.states)
        states = QuotedStates(*read.states);
    return true;
}

// A template because the two parameter structs are filled through the same member names; a field
// renamed in one of them fails to compile here.
template <class Param> void FillCommon(const SearchOptionForm& form, Param& param)
{
    param.shops = QuotedShops(form);
    param.status = form.tradeStatus;
    param.refund = form.refund;
    param.flag = form.sellerFlag;
    param.buyerMessage = form.buyerMessage;
    param.sortOrder = form.sortOrder;
    param.timeColumn = form.timeColumn;
    param.timeFrom = TimeBound(form.fromDate, form.fromTime);
    param.timeTo = TimeBound(form.toDate, form.toTime);
    param.pageNo = LeadingNumber(form.pageNo);
    param.pageSize = LeadingNumber(form.pageSize);
}

std::wstring DateText(const std::tm& day)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
    return text;
}

} // namespace

// "12ab" gives 12; an empty text or "-5" gives 0, as a sign is not a digit. Larger numbers are
// capped at INT_MAX.
int LeadingNumber(const std::wstring& text)
{
    long long value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            break;
        value = value * 10 + (c - L'0');
        // Checked after each digit, so value is at most INT_MAX before the next multiplication and
        // the long long cannot overflow.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

// The area set is read before anything else is copied, so a failure leaves param unchanged except
// for its cleared states.
bool BuildSearchParam(const SearchOptionForm& form, const AreaSetStatesReader& readStates,
                      PrintExpressSearchParam& param)
{
    if (!ReceiverStates(form, readStates, param.states))
        return false;
    FillCommon(form, param);
    param.printState = form.printState;
    return true;
}

bool BuildSearchParam(const SearchOptionForm& form, const AreaSetStatesReader& readStates,
                      TradeSearchParam& param)
{
    if (!ReceiverStates(form, readStates, param.states))
        return false;
    FillCommon(form, param);
    param.view = form.byTrade ? 0 : 1;
    param.showHidden = form.showHidden ? 1 : 0;
    return true;
}

// Both dates are local calendar days and the second is today. On 10 May the week preset gives 3
// May to 10 May; a preset other than week or month gives today twice.
std::pair<std::wstring, std::wstring> PresetDates(int preset, TimeValue now)
{
    const std::time_t seconds = static_cast<std::time_t>(now);
    std::tm today{};
    localtime_r(&seconds, &today);
    int daysBack = 0;
    if (preset == kPresetWeek)
        daysBack = 7;
    else if (preset == kPresetMonth)
        daysBack = today.tm_mday == 31 ? 31 : 30;
    std::tm from = today;
    // The day may become zero or negative, which mktime carries into the month before: on 31
    // March, 31 - 31 = 0 becomes the last day of February. DateText must therefore read the date
    // after the mktime call.
    from.tm_mday -= daysBack;
    from.tm_hour = 12; // clear of daylight-saving edges
    from.tm_isdst = -1;
    std::mktime(&from);
    return {DateText(from), DateText(today)};
}
