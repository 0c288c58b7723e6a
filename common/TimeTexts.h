#pragma once

// Time stamps as the databases, request parameters and file names write
// them: "%04d-%02d-%02d %02d:%02d:%02d" (date-time text) and
// "%04d%02d%02d%02d%02d%02d%03d" (stamp text), always in local time. Time
// values are 64-bit seconds since 1970-01-01 UTC, so stamps after 2038
// format and compare correctly. No state beyond the replaceable clock.

#include <chrono>
#include <cstdint>
#include <string>

using TimeValue = int64_t;

/// A broken-down local date and time (the fields of the Windows SYSTEMTIME).
struct SystemTime {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;     ///< 1-12
    uint16_t wDayOfWeek = 0; ///< 0 Sunday
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

/// The clock behind every "now" below; null restores the system clock.
/// Tests set a fixed clock; the program never changes it.
using ClockFunction = std::chrono::system_clock::time_point (*)();
void SetClock(ClockFunction clock);

/// The current time value.
TimeValue CurrentTime();

/// The current local time as a date-time text.
std::wstring FormatNow();
/// The current local time as a 17-digit stamp text.
std::wstring FormatNowStamp();
/// A time value in local time as a date-time text; empty when the value lies
/// outside what the system calendar can represent.
std::wstring FormatTime(TimeValue time);
/// The current time plus seconds (negative: earlier) as a date-time text.
std::wstring FormatNowPlusSeconds(int64_t seconds);
/// The current time value modulo 10^n, zero-padded to n digits for n 1 to 6;
/// the whole value for any other n.
std::wstring TimeDigits(int n);

/// Reads "%d-%d-%d %d:%d:%d" in local time (fields the text lacks count as 0;
/// out-of-range fields roll over, day 32 into the next month). A null text
/// or one shorter than 16 characters gives the current time and fills the
/// record with the current local time. A date outside the years 1900-9999 or
/// that the system cannot convert gives -1. The record, when given, receives
/// the normalised date and time (day of week and milliseconds unchanged).
TimeValue ParseDateTime(const wchar_t* text, SystemTime* record);
TimeValue ParseDateTimeToTime(const wchar_t* text);
/// The first text's time value minus the second's, in seconds.
int64_t CompareDateTime(const wchar_t* first, const wchar_t* second);

/// A platform time stamp (seconds, or 13-digit milliseconds of which the
/// first 10 digits are read) as a date-time text; empty for texts of 7
/// characters or fewer and for a value of 0.
std::wstring FormatUnixTimestampText(const wchar_t* text);

/// The time value of the midnight that ends the text's date; 0 when the text
/// cannot be converted. A short text gives the start of tomorrow.
TimeValue NextDayStart(const wchar_t* text);
