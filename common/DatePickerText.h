#pragma once

// Texts of the date-range combo: the date its text names, and the text of a
// chosen day or range ("2021-03-07" or "2021-03-07 - 2021-03-09").

#include <optional>
#include <string>
#include <string_view>

struct CalendarDate {
    int year = 0;
    int month = 0; ///< 1..12
    int day = 0;   ///< 1..31
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

/// The date a text names: year, month and day separated by '-' or '/', with
/// optional surrounding blanks; nothing unless it is a real calendar day.
std::optional<CalendarDate> ParseDateText(std::wstring_view text);

/// "%04d-%02d-%02d" for one day (first == last), else "first - last".
std::wstring FormatDateRangeText(const CalendarDate& first, const CalendarDate& last);
