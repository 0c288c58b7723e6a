#pragma once

// The Gregorian calendar's days, for checks of date texts that must not
// depend on the machine's time zone.

#include <string_view>

/// The days of the month (1..12) of the year.
int DaysInMonth(int year, int month);

/// True for a text "YYYY-MM-DD HH:MM:SS" exactly, naming a second that
/// exists in the calendar, in the years 1900 to 9999.
bool IsExactDateTimeText(std::string_view text);
