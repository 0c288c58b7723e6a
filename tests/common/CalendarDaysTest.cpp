/*
 * Checks that a date-time text is accepted only in its exact layout and only for a real calendar
 * moment, and that the answer does not depend on the time zone of the process.
 */
#include "common/CalendarDays.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(CalendarDaysTest, ExactDateTimeTextsNameRealSeconds)
{
    // 2000 has a 29 February because it divides by 400; 1900 divides by 100 only and has none.
    const struct {
        const char* text;
        bool exact;
    } cases[] = {
        {"2024-03-07 09:05:00", true},   {"2024-02-29 23:59:59", true},
        {"2000-02-29 00:00:00", true},   {"1900-01-01 00:00:00", true},
        {"9999-12-31 23:59:59", true},   {"2023-02-29 10:00:00", false},
        {"1900-02-29 10:00:00", false},  {"2024-04-31 10:00:00", false},
        {"2024-13-01 10:00:00", false},  {"2024-00-10 10:00:00", false},
        {"2024-01-00 10:00:00", false},  {"2024-01-01 24:00:00", false},
        {"2024-01-01 23:60:00", false},  {"2024-01-01 23:59:60", false},
        {"1899-12-31 23:59:59", false},  {"2024-3-07 09:05:00", false},
        {"2024-03-07 09:05:00 ", false}, {"2024-03-07T09:05:00", false},
        {"2024/03/07 09:05:00", false},  {"2024-03-07 09:05:0x", false},
        {"-024-03-07 09:05:00", false},  {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsExactDateTimeText(c.text), c.exact);
    }
}

// The platform's times are Beijing times: a summer time is a date-time on a
// machine set to a zone with daylight saving too.
TEST(CalendarDaysTest, TheMachinesZoneChangesNothing)
{
    const char* old = std::getenv("TZ");
    // The value is copied first, since setenv may invalidate the pointer that getenv returned.
    const std::string kept = old ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    EXPECT_TRUE(IsExactDateTimeText("2024-07-01 10:00:00"));
    // On this date Berlin clocks jump from 02:00 to 03:00, so a check made through local time
    // would find no 02:30.
    EXPECT_TRUE(IsExactDateTimeText("2024-03-31 02:30:00"));
    if (old)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
