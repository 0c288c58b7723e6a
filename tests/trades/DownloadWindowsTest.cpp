/*
 * Checks the decisions behind a trade download: whether a stored text is a usable date-time,
 * whether it leads to the incremental or the sold path and from which start, and into how many
 * windows the span is cut at midnight. The current time is passed in, so no result depends on the
 * clock.
 */
#include "trades/DownloadWindows.h"

#include <gtest/gtest.h>

namespace {

TimeValue At(const wchar_t* text)
{
    return ParseDateTimeToTime(text);
}

TEST(DownloadWindows, DateTimeTextsAreCheckedFieldByField)
{
    struct Case {
        const wchar_t* text;
        bool valid;
        const char* note;
    };
    // Leading zeros may be missing, but both halves must be there, the day must exist in that
    // month and nothing may follow.
    const Case cases[] = {
        {L"2024-03-07 15:00:00", true, "a plain date-time"},
        {L"2024-2-9 5:0:0", true, "fields without leading zeros"},
        {L"2024-02-29 23:59:59", true, "leap day"},
        {L"", false, "empty"},
        {L"abc", false, "no number"},
        {L"2024-02-30 25:61:00", false, "day, hour and minute out of range"},
        {L"2023-02-29 00:00:00", false, "no leap day that year"},
        {L"2024-03-07", false, "a date alone"},
        {L"2024-03-07 15:00:00x", false, "trailing text"},
        {L"1899-12-31 00:00:00", false, "before the calendar's range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(IsDateTimeText(c.text), c.valid);
    }
}

TEST(DownloadWindows, StoredTimeChoosesThePath)
{
    const TimeValue now = At(L"2024-03-07 15:00:00");
    // 604800 seconds are seven days, so the fallback start is 2024-02-29 15:00:00.
    const std::wstring recent = FormatTime(now - 604800);
    struct Case {
        std::wstring stored;
        TradeDownloadPath path;
        std::wstring start;
        const char* note;
    };
    // The age limit is inclusive: 29 days are 29 * 86400 = 2505600 seconds, and one second more
    // falls back to Sold. A Sold choice starts at the fallback whatever was stored, an Increment
    // choice at the stored time itself.
    const Case cases[] = {
        {L"", TradeDownloadPath::Sold, recent, "never downloaded"},
        {L"abc", TradeDownloadPath::Sold, recent, "not a time"},
        {L"2024-02-30 25:61:00", TradeDownloadPath::Sold, recent, "fields out of range"},
        {L"2024-03-06", TradeDownloadPath::Sold, recent, "a date alone"},
        {FormatTime(now + 60), TradeDownloadPath::Sold, recent, "in the future"},
        {FormatTime(now - 2505600), TradeDownloadPath::Increment, FormatTime(now - 2505600),
         "exactly 29 days old"},
        {FormatTime(now - 2505601), TradeDownloadPath::Sold, recent, "one second more"},
        {FormatTime(now - 3600), TradeDownloadPath::Increment, FormatTime(now - 3600),
         "an hour old"},
        {FormatTime(now), TradeDownloadPath::Increment, FormatTime(now), "just now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const TradeDownloadChoice choice = ChooseDownloadPath(c.stored, now);
        EXPECT_EQ(choice.path, c.path);
        EXPECT_EQ(choice.start, c.start);
    }
}

TEST(DownloadWindows, WindowsEndAtLocalMidnight)
{
    struct Case {
        const wchar_t* start;
        const wchar_t* end;
        int32_t windows;
        const char* note;
    };
    // From 4 March 10:00 to 7 March 15:00 the cuts fall on the midnights that open 5, 6 and 7
    // March, which makes four windows. An end before the start still counts as one.
    const Case cases[] = {
        {L"2024-03-07 10:00:00", L"2024-03-07 15:00:00", 1, "same day"},
        {L"2024-03-04 10:00:00", L"2024-03-07 15:00:00", 4, "three days back"},
        {L"2024-03-06 23:59:59", L"2024-03-07 00:00:01", 2, "across one midnight"},
        {L"2024-03-07 15:00:00", L"2024-03-01 00:00:00", 1, "end before start"},
        {L"2024-02-29 15:00:00", L"2024-03-07 15:00:00", 8, "seven days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // The count is given the first midnight after the start, not the start.
        EXPECT_EQ(CountDownloadWindows(NextDayStart(c.start), At(c.end)), c.windows);
    }
}

} // namespace
