/*
 * Turns seconds since 1970 into local date-time texts and reads such texts back. Formatting goes
 * from a clock reading or a given value through ToLocal, which rejects years that do not fit four
 * digits, to snprintf and then to wide text. Parsing goes the other way: ScanDateTime fills six
 * integers, MakeLocal lets mktime normalise them, and RecordOf copies the result for the caller.
 * Current times come through Now, so one replaceable function pointer, the only shared state,
 * governs them. Failure shows as an empty text when formatting and as -1 or 0 when parsing.
 */
#include "common/TimeTexts.h"

#include "common/TextConversion.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <cwctype>

namespace {

std::atomic<ClockFunction> s_clock{nullptr};

std::chrono::system_clock::time_point Now()
{
    // Loaded once, so the pointer tested is also the one called even if SetClock runs in between
    // on another thread.
    ClockFunction clock = s_clock.load();
    return clock ? clock() : std::chrono::system_clock::now();
}

// The texts have four-digit years; SystemTime holds 16 bits.
bool IsFourDigitYear(const std::tm& local, long long lowest)
{
    long long year = static_cast<long long>(local.tm_year) + 1900;
    return year >= lowest && year <= 9999;
}

// Uses localtime_r, which writes to the caller's structure, so concurrent calls share no result
// buffer. Years 0 to 9999 pass here, while MakeLocal starts at 1900.
bool ToLocal(TimeValue time, std::tm& local)
{
    auto t = static_cast<std::time_t>(time);
    return localtime_r(&t, &local) != nullptr && IsFourDigitYear(local, 0);
}

std::wstring FormatLocal(const std::tm& local)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return Utf8ToWide(text);
}

// The casts to 16 bits rely on the year having passed ToLocal or MakeLocal first. Month is
// zero-based in tm and one-based in the record.
SystemTime RecordOf(const std::tm& local, int milliseconds)
{
    SystemTime record;
    record.wYear = static_cast<uint16_t>(local.tm_year + 1900);
    record.wMonth = static_cast<uint16_t>(local.tm_mon + 1);
    record.wDayOfWeek = static_cast<uint16_t>(local.tm_wday);
    record.wDay = static_cast<uint16_t>(local.tm_mday);
    record.wHour = static_cast<uint16_t>(local.tm_hour);
    record.wMinute = static_cast<uint16_t>(local.tm_min);
    record.wSecond = static_cast<uint16_t>(local.tm_sec);
    record.wMilliseconds = static_cast<uint16_t>(milliseconds);
    return record;
}

// One "%d" of scanf: white space, a sign, at least one digit. Long digit runs
// saturate, so an absurd field makes an out-of-range date, not an overflow.
bool ReadInt(const wchar_t*& p, int& value)
{
    constexpr long long kLimit = 1000000000;
    while (std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    // Returns before value is written, so a field without digits keeps the 0 its caller put there.
    // The pointer may already have moved past white space and a sign.
    if (*p < L'0' || *p > L'9')
        return false;
    long long v = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p)
        v = v >= kLimit ? kLimit : v * 10 + (*p - L'0');
    value = static_cast<int>(negative ? -v : v);
    return true;
}

bool ReadLiteral(const wchar_t*& p, wchar_t c)
{
    if (*p != c)
        return false;
    ++p;
    return true;
}

// Reads as sscanf(text, "%d-%d-%d %d:%d:%d") would; unread fields stay 0.
void ScanDateTime(const wchar_t* p, int (&fields)[6])
{
    static const wchar_t kSeparators[] = {L'-', L'-', L' ', L':', L':'};
    for (int i = 0; i < 6; ++i) {
        if (i > 0) {
            // A space in the format matches any run of white space, even none, whereas a dash or
            // colon must come directly after the digits: "2024 -01" stops after the year.
            if (kSeparators[i - 1] == L' ') {
                while (std::iswspace(static_cast<wint_t>(*p)))
                    ++p;
            } else if (!ReadLiteral(p, kSeparators[i - 1])) {
                return;
            }
        }
        if (!ReadInt(p, fields[i]))
            return;
    }
}

// mktime over local fields with daylight saving cleared; -1 when the
// normalised date leaves the four-digit years or cannot be converted.
TimeValue MakeLocal(std::tm& local)
{
    local.tm_isdst = 0;
    errno = 0;
    std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1) && errno != 0)
        return -1;
    // Checked after mktime because rolling over can change the year: 9999-12-32 becomes a day in
    // 10000 and gives -1.
    if (!IsFourDigitYear(local, 1900))
        return -1;
    return static_cast<TimeValue>(t);
}

} // namespace

void SetClock(ClockFunction clock)
{
    s_clock.store(clock);
}

TimeValue CurrentTime()
{
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

std::wstring FormatNow()
{
    return FormatTime(CurrentTime());
}

std::wstring FormatNowStamp()
{
    // Read once, so seconds and milliseconds belong to the same instant.
    auto now = Now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    TimeValue seconds = ms / 1000;
    int milliseconds = static_cast<int>(ms % 1000);
    // Division truncates toward zero, so times before 1970 leave a negative remainder: -1 ms gives
    // second 0 and -1, corrected to second -1 and 999.
    if (milliseconds < 0) {
        milliseconds += 1000;
        --seconds;
    }
    std::tm local{};
    if (!ToLocal(seconds, local))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  milliseconds);
    return Utf8ToWide(text);
}

std::wstring FormatTime(TimeValue time)
{
    std::tm local{};
    if (!ToLocal(time, local))
        return {};
    return FormatLocal(local);
}

std::wstring FormatNowPlusSeconds(int64_t seconds)
{
    return FormatTime(CurrentTime() + seconds);
}

std::wstring TimeDigits(int n)
{
    TimeValue now = CurrentTime();
    char text[32];
    // With n = 3 and a time of 1700000042 the modulus is 1000, and the remainder 42 is written as
    // "042".
    if (n >= 1 && n <= 6) {
        long long modulus = 1;
        for (int i = 0; i < n; ++i)
            modulus *= 10;
        std::snprintf(text, sizeof text, "%0*lld", n, static_cast<long long>(now % modulus));
    } else {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(now));
    }
    return Utf8ToWide(text);
}

TimeValue ParseDateTime(const wchar_t* text, SystemTime* record)
{
    // Sixteen characters is the length of "2024-01-02 03:04", which is parsed with 0 seconds; a
    // bare "2024-01-02" has ten and yields the current time.
    if (!text || Utf16Length(text) < 16) {
        auto now = Now();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
        TimeValue seconds = CurrentTime();
        if (record) {
            std::tm local{};
            if (ToLocal(seconds, local))
                *record = RecordOf(local, static_cast<int>(ms.count() % 1000));
        }
        return seconds;
    }
    int fields[6] = {0, 0, 0, 0, 0, 0};
    ScanDateTime(text, fields);
    std::tm local{};
    // tm counts years from 1900 and months from 0. A long text without numbers leaves all fields
    // 0, which normalises to a date before 1900 and so gives -1.
    local.tm_year = fields[0] - 1900;
    local.tm_mon = fields[1] - 1;
    local.tm_mday = fields[2];
    local.tm_hour = fields[3];
    local.tm_min = fields[4];
    local.tm_sec = fields[5];
    TimeValue time = MakeLocal(local);
    if (time != -1 && record) {
        // mktime has rewritten local by now, so day 32 of January is recorded as 1 February. On
        // failure the record stays untouched.
        SystemTime normalised = RecordOf(local, record->wMilliseconds);
        normalised.wDayOfWeek = record->wDayOfWeek;
        *record = normalised;
    }
    return time;
}

TimeValue ParseDateTimeToTime(const wchar_t* text)
{
    return ParseDateTime(text, nullptr);
}

int64_t CompareDateTime(const wchar_t* first, const wchar_t* second)
{
    // A text that cannot be converted enters the subtraction as -1, and a short one as the current
    // time.
    return ParseDateTimeToTime(first) - ParseDateTimeToTime(second);
}

std::wstring FormatUnixTimestampText(const wchar_t* text)
{
    if (!text)
        return {};
    size_t length = std::wcslen(text);
    if (length <= 7)
        return {};
    TimeValue value = 0;
    // Stops at the first non-digit or after ten digits, so "1700000000123" gives 1700000000 and
    // the value cannot overflow. A text starting with a non-digit leaves 0 and ends up empty.
    for (size_t i = 0; i < length && i < 10 && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = value * 10 + (text[i] - L'0');
    if (value == 0)
        return {};
    return FormatTime(value);
}

TimeValue NextDayStart(const wchar_t* text)
{
    SystemTime record;
    TimeValue time = ParseDateTime(text, &record);
    // A time value of exactly 0 is treated like a failed parse, since 0 is this function's own
    // failure result.
    if (time == -1 || time == 0)
        return 0;
    std::tm local{};
    // Only the date is copied; the zeroed hour, minute and second make MakeLocal return the start
    // of that day. In UTC, "2024-01-31 15:30:00" leads to 1 February 00:00:00.
    local.tm_year = record.wYear - 1900;
    local.tm_mon = record.wMonth - 1;
    local.tm_mday = record.wDay;
    TimeValue midnight = MakeLocal(local);
    return midnight == -1 ? 0 : midnight + 86400;
}
