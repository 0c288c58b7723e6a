/*
 * Checks how cell values become display text. Numbers go through a format code, with date codes
 * reading the value as a day serial; dates given in parts have their own function. Two further
 * functions keep long integers whole: one works on the literal's characters, before any rounding
 * to a double, the other on the double itself.
 */
#include "common/CellDisplayText.h"

#include <gtest/gtest.h>

namespace {

TEST(CellDisplayTextTest, NumbersUnderTheirFormats)
{
    struct Case {
        const char* note;
        double value;
        std::wstring code;
        std::wstring text;
    };
    // Serials count days and their fraction is the time of day: 0.0215 * 86400 = 1857.6 seconds,
    // which rounds to 1858 and shows as 30:58. Rounding happens before the split into date and
    // time, so 45356.999999999 becomes midnight of the next day. Serial 60 is the invented 29
    // February 1900, which makes 61 the first of March.
    const std::vector<Case> cases = {
        {"General integer keeps every digit", 123456789012345.0, L"", L"123456789012345"},
        {"General rounds binary noise", 0.1 + 0.2, L"General", L"0.3"},
        {"General large value", 1e20, L"General", L"1E+20"},
        {"General negative zero", -0.0, L"", L"0"},
        {"text format shows the number", 42, L"@", L"42"},
        {"fixed decimals", 1234.5, L"0.00", L"1234.50"},
        {"thousands", -1234567.891, L"#,##0.00", L"-1,234,567.89"},
        {"percent", 0.125, L"0.0%", L"12.5%"},
        {"scientific", 12345, L"0.00E+00", L"1.23E+04"},
        {"negative section without sign", -5, L"0.00;(0.00)", L"(5.00)"},
        {"currency prefix", 9.5, L"\"¥\"#,##0.00", L"¥9.50"},
        {"rounds to zero without minus", -0.001, L"0.00", L"0.00"},
        {"ISO date", 45356, L"yyyy-mm-dd", L"2024-03-05"},
        {"built-in short date", 45356, std::wstring(BuiltinNumberFormat(14)), L"2024/3/5"},
        {"date and time", 45356.75, std::wstring(BuiltinNumberFormat(22)), L"2024/3/5 18:00"},
        {"seconds round up into the next day", 45356.999999999, L"yyyy-mm-dd hh:mm:ss",
         L"2024-03-06 00:00:00"},
        {"time with seconds", 0.5 + 1.0 / 86400, L"h:mm:ss", L"12:00:01"},
        {"twelve-hour clock", 0.75, L"h:mm AM/PM", L"6:00 PM"},
        {"minutes before seconds", 0.0215, L"mm:ss", L"30:58"},
        {"month names", 45356, L"d-mmm-yy", L"5-Mar-24"},
        {"full month name", 45356, L"mmmm yyyy", L"March 2024"},
        {"locale tag and literals", 45356, L"[$-804]yyyy\"年\"m\"月\"d\"日\"", L"2024年3月5日"},
        {"the 1900 leap day that never was", 60, L"yyyy-mm-dd", L"1900-02-29"},
        {"the day after it", 61, L"yyyy-mm-dd", L"1900-03-01"},
        {"serial before it", 59, L"yyyy-mm-dd", L"1900-02-28"},
        {"negative serial has no date", -1, L"yyyy-mm-dd", L"-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(FormatCellNumber(c.value, c.code, false), c.text);
    }
}

TEST(CellDisplayTextTest, Date1904SystemAndDateTexts)
{
    EXPECT_EQ(FormatCellNumber(0, L"yyyy-mm-dd", true), L"1904-01-01");
    // The same day as serial 45356 in the 1900 system: the two systems lie 1462 days apart.
    EXPECT_EQ(FormatCellNumber(43894, L"yyyy-mm-dd", true), L"2024-03-05");
    // The last two flags say whether the date and the time parts count. Seconds are shown only
    // when the time stands alone.
    EXPECT_EQ(FormatCellDate(2024, 3, 5, 0, 0, 0, true, false), L"2024/3/5");
    EXPECT_EQ(FormatCellDate(2024, 3, 5, 9, 7, 3, true, true), L"2024/3/5 9:07");
    EXPECT_EQ(FormatCellDate(0, 0, 0, 9, 7, 3, false, true), L"9:07:03");
}

TEST(CellDisplayTextTest, IntegerLiteralsKeepEveryDigit)
{
    // The exponent moves the decimal point through the digits: 1.5E+3 gives 1500, while 1.25E+1 is
    // 12.5 and gives the empty result that stands for "no integer". 1E+40 would need 41 digits,
    // beyond the limit of 30.
    const struct {
        const char* note;
        const char* literal;
        std::wstring digits;
    } cases[] = {
        {"19-digit id", "1234567890123456789", L"1234567890123456789"},
        {"exponent form", "1.234567890123456789E+18", L"1234567890123456789"},
        {"exponent padded with zeros", "1.5E+3", L"1500"},
        {"lower-case exponent, sign", "-2.5e1", L"-25"},
        {"trailing zero fraction", "12.000", L"12"},
        {"leading zeros dropped", "000123", L"123"},
        {"negative zero", "-0", L"0"},
        {"fraction is no integer", "12.5", L""},
        {"small exponent leaves a fraction", "1.25E+1", L""},
        {"binary noise", "0.30000000000000004", L""},
        {"not a number", "abc", L""},
        {"trailing text", "12x", L""},
        {"more than 30 digits", "1E+40", L""},
        {"empty", "", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(IntegerLiteralDigits(c.literal), c.digits);
    }
}

TEST(CellDisplayTextTest, WholeNumbersShowAllDigitsOfTheDouble)
{
    // Doubles of this size lie 256 apart, so this is the value a literal ending in 789 is rounded
    // to. All its digits are shown, where General would switch to an exponent.
    EXPECT_EQ(FormatWholeNumber(1234567890123456768.0), L"1234567890123456768");
    EXPECT_EQ(FormatWholeNumber(1e15), L"1000000000000000");
    EXPECT_EQ(FormatWholeNumber(-42), L"-42");
    EXPECT_EQ(FormatWholeNumber(1234.5), L"1234.5");
    EXPECT_EQ(FormatWholeNumber(1e40), L"1E+40");
}

} // namespace
