/*
 * Checks date texts by calendar arithmetic alone, reading fixed positions of the text and
 * comparing each number with its range.
 */
#include "common/CalendarDays.h"

namespace {

bool IsLeapYear(int year)
{
    // 1900 is no leap year, 2000 is one.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The number of `digits` digits at text[pos]; -1 when one is no digit.
int Digits(std::string_view text, size_t pos, size_t digits)
{
    int value = 0;
    for (size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsExactDateTimeText(std::string_view text)
{
    // The length test comes first, since the positions below are read unchecked.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return false;
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2);
    const int minute = Digits(text, 14, 2);
    const int second = Digits(text, 17, 2);
    // A part that is no number is -1 and fails its lower bound. The month must pass before
    // DaysInMonth uses it as an array index.
    return year >= 1900 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59;
}
