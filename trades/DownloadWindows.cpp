#include "trades/DownloadWindows.h"

#include "common/CalendarDays.h"

#include <cwchar>

bool IsDateTimeText(const std::wstring& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    if (std::swscanf(text.c_str(), L"%d-%d-%d %d:%d:%d%n", &year, &month, &day, &hour, &minute,
                     &second, &used) != 6 ||
        static_cast<size_t>(used) != text.size())
        return false;
    return year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59;
}

TradeDownloadChoice ChooseDownloadPath(const std::wstring& stored, TimeValue now)
{
    const std::wstring recent = FormatTime(now - kRecentTradeSeconds);
    // A text that is no date-time would parse as "now" or as 1970 and give
    // an empty or a twenty-thousand-window run: it counts as never stored.
    if (!IsDateTimeText(stored))
        return {TradeDownloadPath::Sold, recent};
    const int64_t age = CompareDateTime(FormatTime(now).c_str(), stored.c_str());
    // Unsigned on purpose: a stored time in the future is too old as well.
    if (static_cast<uint32_t>(age) > kIncrementMaxAgeSeconds)
        return {TradeDownloadPath::Sold, recent};
    return {TradeDownloadPath::Increment, stored};
}

int32_t CountDownloadWindows(TimeValue nextBoundary, TimeValue end)
{
    if (nextBoundary >= end)
        return 1;
    return static_cast<int32_t>(static_cast<uint64_t>(end - nextBoundary) / 86400 + 2);
}
