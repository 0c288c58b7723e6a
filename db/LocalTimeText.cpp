/*
 * Takes the clock once per call, splits it into local calendar fields and milliseconds, and prints
 * them in a fixed-width form. Since fields run from year down to the smallest unit with leading
 * zeros, comparing two texts of the same form as strings also compares their local times.
 */
#include "db/LocalTimeText.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

struct LocalNow {
    std::tm fields{};
    int milliseconds = 0;
};

LocalNow TakeLocalNow()
{
    // Seconds and milliseconds come from this one reading; two readings could straddle a second
    // and give a mismatched pair.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    LocalNow local;
    // Fills the caller's structure instead of a shared static one, so threads do not disturb each
    // other.
    localtime_r(&seconds, &local.fields);
    local.milliseconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    return local;
}

} // namespace

std::wstring LocalTimeTextNow()
{
    const LocalNow now = TakeLocalNow();
    wchar_t text[40];
    // tm_year counts from 1900 and tm_mon from 0: 126 and 0 print as 2026-01.
    std::swprintf(text, 40, L"%04d-%02d-%02d %02d:%02d:%02d", now.fields.tm_year + 1900,
                  now.fields.tm_mon + 1, now.fields.tm_mday, now.fields.tm_hour, now.fields.tm_min,
                  now.fields.tm_sec);
    return text;
}

std::wstring LocalTimeStampNow()
{
    const LocalNow now = TakeLocalNow();
    wchar_t text[40];
    std::swprintf(text, 40, L"%04d%02d%02d%02d%02d%02d%03d", now.fields.tm_year + 1900,
                  now.fields.tm_mon + 1, now.fields.tm_mday, now.fields.tm_hour, now.fields.tm_min,
                  now.fields.tm_sec, now.milliseconds);
    return text;
}
