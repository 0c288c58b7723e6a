/*
 * Checks how times are formatted, parsed and compared, with the current time and the time zone
 * held fixed. The fixture saves TZ, switches to UTC+8 and installs FixedClock before each test,
 * then puts things back afterwards, because both the environment and the clock are shared by the
 * whole process. Expected texts are therefore local times eight hours ahead of the numeric values.
 * Parsing has two distinct fallbacks, the current time for short text and -1 for unreadable text,
 * and several tests depend on telling them apart.
 */
#include "common/TimeTexts.h"

#include "tests/support/MangledInput.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// 2024-03-05 07:08:09.123 in UTC+8.
constexpr TimeValue kNow = 1709593689;

std::chrono::system_clock::time_point FixedClock()
{
    // The extra 123 milliseconds appear in the stamp and in wMilliseconds, while results in whole
    // seconds must drop them.
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(kNow * 1000 + 123));
}

// Runs every test in UTC+8 without daylight saving, on the fixed clock.
class TimeTextsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // Remembers whether TZ existed at all, so that TearDown can remove a variable that was
        // absent instead of leaving it set to empty text.
        m_hadTz = tz != nullptr;
        if (tz)
            m_oldTz = tz;
        // POSIX counts the offset westwards, so CST-8 means eight hours ahead of UTC. The C
        // library takes the new value up with tzset.
        setenv("TZ", "CST-8", 1);
        tzset();
        SetClock(&FixedClock);
    }
    void TearDown() override
    {
        SetClock(nullptr);
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};

} // namespace

TEST_F(TimeTextsTest, FormatsTimeValuesInLocalTime)
{
    struct Case {
        const char* note;
        TimeValue time;
        std::wstring text;
    };
    // Value 0 reads 08:00:00 because of the zone. A year with five digits, or a value no calendar
    // conversion can hold, gives empty text, so a non-empty result has the fixed width of 19
    // characters.
    const std::vector<Case> cases = {
        {"epoch", 0, L"1970-01-01 08:00:00"},
        {"an ordinary day", kNow, L"2024-03-05 07:08:09"},
        {"after 2038-01-19", 2200000000, L"2039-09-19 07:06:40"},
        {"beyond 32 unsigned bits", 4102444800, L"2100-01-01 08:00:00"},
        {"year beyond four digits", 400000000000, L""},
        {"far beyond any calendar", INT64_MAX, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(FormatTime(c.time), c.text);
    }
}

TEST_F(TimeTextsTest, NowTextsFollowTheClock)
{
    EXPECT_EQ(CurrentTime(), kNow);
    EXPECT_EQ(FormatNow(), L"2024-03-05 07:08:09");
    EXPECT_EQ(FormatNowStamp(), L"20240305070809123");
    EXPECT_EQ(FormatNowPlusSeconds(-86400), L"2024-03-04 07:08:09");
    EXPECT_EQ(FormatNowPlusSeconds(3600), L"2024-03-05 08:08:09");
    // Widths 1 to 6 take that many digits from the end of 1709593689, so 4 gives 3689. Widths 0
    // and 7 lie outside that range and give the whole number.
    EXPECT_EQ(TimeDigits(1), L"9");
    EXPECT_EQ(TimeDigits(4), L"3689");
    EXPECT_EQ(TimeDigits(6), L"593689");
    EXPECT_EQ(TimeDigits(7), L"1709593689");
    EXPECT_EQ(TimeDigits(0), L"1709593689");
}

TEST_F(TimeTextsTest, TimeDigitsKeepsLeadingZeros)
{
    // The last three digits of 1000007 are 007, which would shrink to 7 if the remainder were
    // printed without padding.
    SetClock([] { return std::chrono::system_clock::time_point(std::chrono::seconds(1000007)); });
    EXPECT_EQ(TimeDigits(3), L"007");
    EXPECT_EQ(TimeDigits(5), L"00007");
}

TEST_F(TimeTextsTest, ParseDateTimeReadsAndNormalises)
{
    struct Case {
        const char* note;
        const wchar_t* text;
        TimeValue time;
    };
    // Sixteen characters, enough for date, hour and minute, are the least that is parsed; with 15
    // the result is the current time. Longer text that cannot be read gives -1. Values past the
    // end of a month roll over: 2024 has 29 days in February, so day 30 becomes 1 March.
    const std::vector<Case> cases = {
        {"full text", L"2024-03-05 07:08:09", kNow},
        {"date with blanks", L"2024-03-05      ", kNow - (7 * 3600 + 8 * 60 + 9)},
        {"missing seconds count as 0", L"2024-03-05 07:08", kNow - 9},
        {"day 30 of February rolls over", L"2024-02-30 10:00:00", 1709258400},
        {"after 2038", L"2100-01-01 08:00:00", 4102444800},
        {"15 characters give now", L"2024-03-05 07:0", kNow},
        {"garbage of 16 characters", L"abcdefghijklmnop", -1},
        {"year beyond four digits", L"99999-01-01 00:00:00", -1},
        {"digit run beyond 64 bits", L"2024-03-99999999999999999999999 00:00:00", -1},
        {"negative year", L"-2024-03-05 07:08:09", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ParseDateTimeToTime(c.text), c.time);
    }
    EXPECT_EQ(ParseDateTimeToTime(nullptr), kNow);
}

TEST_F(TimeTextsTest, ParseDateTimeFillsTheRecord)
{
    SystemTime record;
    // Filled in beforehand to show that parsing leaves these two fields alone: 1 March 2024 is a
    // Friday, yet 6 stays. The fallback to the current time below does set both.
    record.wDayOfWeek = 6;
    record.wMilliseconds = 777;
    ParseDateTime(L"2024-02-30 10:00:00", &record);
    EXPECT_EQ(record.wYear, 2024);
    EXPECT_EQ(record.wMonth, 3);
    EXPECT_EQ(record.wDay, 1);
    EXPECT_EQ(record.wHour, 10);
    EXPECT_EQ(record.wDayOfWeek, 6);
    EXPECT_EQ(record.wMilliseconds, 777);

    SystemTime now;
    EXPECT_EQ(ParseDateTime(L"short", &now), kNow);
    EXPECT_EQ(now.wYear, 2024);
    EXPECT_EQ(now.wMonth, 3);
    EXPECT_EQ(now.wDay, 5);
    EXPECT_EQ(now.wSecond, 9);
    EXPECT_EQ(now.wMilliseconds, 123);
    EXPECT_EQ(now.wDayOfWeek, 2); // a Tuesday
}

TEST_F(TimeTextsTest, CompareDateTime)
{
    EXPECT_EQ(CompareDateTime(L"2024-03-05 07:08:09", L"2024-03-05 07:08:09"), 0);
    EXPECT_EQ(CompareDateTime(L"2024-03-05 07:08:10", L"2024-03-05 07:08:09"), 1);
    // The result is the distance in seconds and not just a sign; 2038 has 365 days.
    EXPECT_EQ(CompareDateTime(L"2039-01-01 00:00:00", L"2038-01-01 00:00:00"), 365 * 86400);
    // More than 136 years are over four billion seconds, so the difference must not be squeezed
    // into 32 bits.
    EXPECT_GT(CompareDateTime(L"2106-03-01 00:00:00", L"1970-01-02 00:00:00"), INT32_MAX);
}

TEST_F(TimeTextsTest, FormatUnixTimestampText)
{
    struct Case {
        const char* note;
        const wchar_t* text;
        std::wstring formatted;
    };
    // At least eight characters are needed, and reading stops at the first non-digit, so
    // 12345678xyz counts as 12345678. A thirteen-digit value loses its last three digits, which
    // turns milliseconds into seconds. A value of zero gives empty text.
    const std::vector<Case> cases = {
        {"seconds", L"1709593689", L"2024-03-05 07:08:09"},
        {"milliseconds read as seconds", L"1709593689123", L"2024-03-05 07:08:09"},
        {"eight digits", L"10000000", L"1970-04-27 01:46:40"},
        {"after 2038", L"4102444800", L"2100-01-01 08:00:00"},
        {"seven digits", L"1234567", L""},
        {"eight letters", L"abcdefgh", L""},
        {"zeros", L"00000000", L""},
        {"digits then text", L"12345678xyz", L"1970-05-24 05:21:18"},
        {"null", nullptr, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(FormatUnixTimestampText(c.text), c.formatted);
    }
}

TEST_F(TimeTextsTest, NextDayStart)
{
    EXPECT_EQ(NextDayStart(L"2024-12-31 23:59:59"), ParseDateTimeToTime(L"2025-01-01 00:00:00"));
    EXPECT_EQ(NextDayStart(L"2024-03-05 00:00:00"), ParseDateTimeToTime(L"2024-03-06 00:00:00"));
    EXPECT_EQ(NextDayStart(L""), ParseDateTimeToTime(L"2024-03-06 00:00:00"));
    // Midnight in UTC+8 lies eight hours, or 28800 seconds, before the 4102444800 that reads
    // 08:00:00 on the same day.
    EXPECT_EQ(NextDayStart(L"2099-12-31 12:00:00"), 4102416000);
    // The text is long enough to be parsed and fails, but the caller sees 0 here and not the
    // parser's -1.
    EXPECT_EQ(NextDayStart(L"garbage text here"), 0);
}

TEST_F(TimeTextsTest, MangledDateTextsGiveMinusOneOrATimeThatRoundTrips)
{
    daxtest::ForEachMangledCopy(
        "2024-03-05 07:08:09", "-: 09x+", 500, 9, [](const std::string& narrow) {
            std::wstring text(narrow.begin(), narrow.end());
            TimeValue time = ParseDateTimeToTime(text.c_str());
            if (time == -1)
                return;
            std::wstring formatted = FormatTime(time);
            // An accepted time must have a four-digit year, since FormatTime would give empty text
            // otherwise and the second parse would fall back to the current time.
            ASSERT_EQ(formatted.size(), 19u) << narrow;
            ASSERT_EQ(ParseDateTimeToTime(formatted.c_str()), time) << narrow;
        });
}
