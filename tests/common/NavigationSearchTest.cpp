/*
 * Checks how a number of days back becomes a date text, and which search fields the navigation
 * defaults overwrite. The date test pins both the time zone and the clock, because the result
 * depends on the local calendar day.
 */
#include "common/NavigationSearch.h"

#include "common/TimeTexts.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// 2024-03-02 01:00 in UTC+8, still 2024-03-01 in UTC.
std::chrono::system_clock::time_point EarlyMorning()
{
    return std::chrono::system_clock::time_point(std::chrono::seconds(1709312400));
}

// UTC+8 without daylight saving and the fixed clock, for one test.
class ShanghaiMorning {
public:
    // The old value is copied into a string first, as the pointer from getenv may not survive the
    // setenv below.
    ShanghaiMorning() : m_oldTz(std::getenv("TZ") ? std::getenv("TZ") : "")
    {
        m_hadTz = std::getenv("TZ") != nullptr;
        // POSIX offsets count west of Greenwich as positive, so -8 means eight hours ahead of UTC.
        setenv("TZ", "CST-8", 1);
        tzset();
        SetClock(&EarlyMorning);
    }
    ~ShanghaiMorning()
    {
        SetClock(nullptr);
        // m_hadTz tells an unset TZ from an empty one, which m_oldTz alone cannot.
        m_hadTz ? setenv("TZ", m_oldTz.c_str(), 1) : unsetenv("TZ");
        tzset();
    }

private:
    std::string m_oldTz;
    bool m_hadTz = false;
};

TEST(NavigationSearchTest, DatesAreLocalCalendarDaysBack)
{
    // Must be a named object: a temporary would restore the zone and clock before the dates are
    // computed.
    const ShanghaiMorning zone;
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"2024-03-02"}, // today, in local time
        {1, L"2024-03-01"},
        {3, L"2024-02-28"}, // the last 72 hours, over the leap day
    };
    for (auto [daysBack, expected] : cases)
        EXPECT_EQ(NavigationDateText(daysBack), expected) << daysBack;
}

TEST(NavigationSearchTest, DefaultsLeaveTheItemsOwnConditions)
{
    // Fields are first given non-default values, so that a reset to zero or empty is visible.
    TradeSearchParam trade;
    trade.kind = 2;
    trade.status = 2;
    trade.refund = 2;
    trade.timeFrom = L"2024-03-02";
    trade.flag = 3;
    trade.states = L"'浙江省'";
    trade.buyerMessage = 1;
    trade.sortOrder = 1;
    trade.timeTo = L"2024-03-03";
    trade.view = 1;
    ApplyNavigationDefaults(trade, 50000, 1);
    EXPECT_EQ(trade.kind, 2);
    EXPECT_EQ(trade.status, 2);
    EXPECT_EQ(trade.refund, 2);
    EXPECT_EQ(trade.timeFrom, L"2024-03-02");
    EXPECT_EQ(trade.flag, 0);
    EXPECT_TRUE(trade.states.empty());
    EXPECT_EQ(trade.buyerMessage, 0);
    EXPECT_EQ(trade.sortOrder, 0);
    EXPECT_TRUE(trade.timeTo.empty());
    EXPECT_EQ(trade.pageNo, 1);
    EXPECT_EQ(trade.pageSize, 50000);
    EXPECT_EQ(trade.view, 0);
    EXPECT_EQ(trade.showHidden, 1);

    PrintExpressSearchParam print;
    print.printState = 9;
    print.flag = 100;
    // This overload takes just the page size; printState is kept like the trade conditions above.
    ApplyNavigationDefaults(print, 100);
    EXPECT_EQ(print.printState, 9);
    EXPECT_EQ(print.flag, 0);
    EXPECT_EQ(print.pageNo, 1);
    EXPECT_EQ(print.pageSize, 100);
}

} // namespace
