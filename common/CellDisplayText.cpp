/*
 * Turns cell values into the text a spreadsheet would show for them. For a number with a format
 * code, FormatCellNumber lets PickSection choose the part of the code for the value's sign, then
 * hands it to FormatDate or FormatFixed; values without a usable format go to FormatGeneralNumber.
 * BuiltinNumberFormat supplies the code for a numeric format id. The remaining functions write
 * whole numbers in full digits and dates given as separate fields. Nothing is kept between calls,
 * so each result depends on the arguments alone.
 */
#include "common/CellDisplayText.h"

#include "common/TextConversion.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

struct CivilDate {
    int year;
    int month;
    int day;
};

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's method).
CivilDate FromDays(long long z)
{
    // Moves day 0 to 0000-03-01. With years starting in March the leap day is the last day of its
    // year, so month lengths follow one formula. For z = 0 this gives era 4, year 369 of the era,
    // day 306 and month index 10, which is 1970-01-01.
    z += 719468;
    // Division truncates toward zero, so negative values are shifted first to get the floor. An
    // era is 400 years or 146097 days, which keeps doe in 0 to 146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, hence the added 1.
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), month, day};
}

constexpr long long kDays1899To1970 = 25569; // serial of 1970-01-01 in the 1900 system
constexpr long long kDays1904To1970 = 24107;

// The 1900 system counts a 29 February 1900 that never was (serial 60), as
// the first spreadsheets did; serial 0 shows as 1900-01-00.
CivilDate SerialToDate(long long days, bool date1904)
{
    // Serial 0 is 1904-01-01 in this system, and it has no invented leap day to correct.
    if (date1904)
        return FromDays(days - kDays1904To1970);
    if (days == 60)
        return {1900, 2, 29};
    if (days == 0)
        return {1900, 1, 0};
    // Serials below 60 lie before the invented day and need one day more: serial 1 becomes -25567,
    // which is 1900-01-01. Serial 61 needs no correction and is 1900-03-01.
    return FromDays(days - kDays1899To1970 + (days < 60 ? 1 : 0));
}

struct Section {
    std::wstring code;
    bool isDate = false;
};

// The section of a format for the value's sign, and whether it shows a date
// or time: y, m, d, h or s outside quotes, brackets and escapes.
Section PickSection(std::wstring_view code, bool negative, bool& useAbs)
{
    std::vector<std::wstring> sections(1);
    bool quoted = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const wchar_t c = code[i];
        if (c == L'"')
            quoted = !quoted;
        // A semicolon inside quotes is text and does not end the section.
        if (c == L';' && !quoted) {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
        // The escaped character is copied along with its backslash, so an escaped semicolon or
        // quote has no effect on the splitting.
        if (c == L'\\' && i + 1 < code.size())
            sections.back() += code[++i];
    }
    // A separate negative section shows the sign in its own way, so the value is then formatted
    // without one: -5 with "0;(0)" gives "(5)". With a single section the minus sign is added by
    // the formatter.
    useAbs = negative && sections.size() > 1;
    Section picked{useAbs ? sections[1] : sections[0]};
    quoted = false;
    bool bracket = false;
    for (size_t i = 0; i < picked.code.size(); ++i) {
        const wchar_t c = picked.code[i];
        if (c == L'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == L'[')
            bracket = true;
        else if (c == L']')
            bracket = false;
        else if (c == L'\\')
            ++i;
        else if (!bracket && std::wcschr(L"yYmMdDhHsS", c) != nullptr)
            picked.isDate = true;
    }
    return picked;
}

std::wstring Digits(int value, size_t width)
{
    std::wstring text = std::to_wstring(value);
    while (text.size() < width)
        text.insert(text.begin(), L'0');
    return text;
}

// Counts equal letters from the position on, ignoring case. The caller passes a position inside
// the code, so the result is at least 1.
size_t RunLength(std::wstring_view code, size_t at)
{
    const wchar_t c = static_cast<wchar_t>(std::towlower(code[at]));
    size_t n = at;
    while (n < code.size() && static_cast<wchar_t>(std::towlower(code[n])) == c)
        ++n;
    return n - at;
}

std::wstring FormatDate(double value, std::wstring_view code, bool date1904)
{
    double days = std::floor(value);
    // The time is rounded to whole seconds, which can reach a full day: 0.999999 gives 86400. The
    // carry below turns that into 0:00:00 of the next day instead of hour 24.
    long long seconds = std::llround((value - days) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += 1;
    }
    const CivilDate date = SerialToDate(static_cast<long long>(days), date1904);
    const int hour = static_cast<int>(seconds / 3600);
    const int minute = static_cast<int>(seconds / 60 % 60);
    const int second = static_cast<int>(seconds % 60);
    const bool twelveHour = code.find(L"AM/PM") != std::wstring_view::npos ||
                            code.find(L"am/pm") != std::wstring_view::npos;
    std::wstring out;
    bool afterHour = false;
    for (size_t i = 0; i < code.size();) {
        const wchar_t c = code[i];
        const wchar_t lower = static_cast<wchar_t>(std::towlower(c));
        if (c == L'"') {
            const size_t close = code.find(L'"', i + 1);
            const size_t stop = close == std::wstring_view::npos ? code.size() : close;
            out.append(code.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == L'\\' && i + 1 < code.size()) {
            out += code[i + 1];
            i += 2;
            continue;
        }
        if (c == L'[') {
            const size_t close = code.find(L']', i);
            i = close == std::wstring_view::npos ? code.size() : close + 1;
            continue;
        }
        // This must come before the letter runs, or the M of the marker would be read as a month
        // or minute.
        if (code.substr(i, 5) == L"AM/PM" || code.substr(i, 5) == L"am/pm") {
            out += hour < 12 ? L"AM" : L"PM";
            i += 5;
            continue;
        }
        // Both signs take the next character as an argument, for a gap of its width or for filling
        // the cell. Plain text has neither, so the two are passed over together.
        if (c == L'_' || c == L'*') {
            i += 2;
            continue;
        }
        const size_t n = RunLength(code, i);
        if (lower == L'y') {
            out += n <= 2 ? Digits(date.year % 100, 2) : Digits(date.year, 4);
        } else if (lower == L'm') {
            // m right after an hour or right before seconds is minutes.
            size_t next = i + n;
            while (next < code.size() && std::wcschr(L":. ", code[next]) != nullptr)
                ++next;
            // In "yyyy/m/d h:mm" the first m is the month, and the second follows an hour and is
            // the minute. In "mm:ss" the look past the separator finds the s. Three or more
            // letters always mean a month name.
            const bool minutes =
                n <= 2 && (afterHour || (next < code.size() && std::towlower(code[next]) == L's'));
            static const wchar_t* const kMonths[] = {
                L"January", L"February", L"March",     L"April",   L"May",      L"June",
                L"July",    L"August",   L"September", L"October", L"November", L"December"};
            // Maps month 1 to index 0 and 12 to 11. The remainder keeps the index inside the array
            // for a month of 0 as well.
            const std::wstring name = kMonths[(date.month + 11) % 12];
            if (minutes)
                out += Digits(minute, n);
            else if (n >= 4)
                out += name;
            else
                out += n == 3 ? name.substr(0, 3) : Digits(date.month, n);
        } else if (lower == L'd') {
            out += Digits(date.day, n >= 2 ? 2 : 1);
        } else if (lower == L'h') {
            // The twelve-hour clock has no hour 0: hours 0 and 12 both show as 12, and 13 shows as
            // 1.
            const int shown = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += Digits(shown, n >= 2 ? 2 : 1);
            afterHour = true;
            i += n;
            continue;
        } else if (lower == L's') {
            out += Digits(second, n >= 2 ? 2 : 1);
        } else {
            // Separators leave afterHour as it is, so the m in "h:mm" still counts as following
            // the hour. The other letter runs clear it below.
            out += c;
            i += 1;
            continue;
        }
        afterHour = false;
        i += n;
    }
    return out;
}

std::wstring GroupThousands(std::wstring digits)
{
    // Works from the right, so an insertion does not move the places still to come: "1234567"
    // becomes "1234,567" and then "1,234,567".
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, L',');
    return digits;
}

std::wstring FormatFixed(double value, std::wstring_view code, bool useAbs)
{
    std::wstring prefix, suffix;
    int decimals = 0;
    bool grouping = false, percent = false, scientific = false, seenPlaceholder = false,
         seenPoint = false;
    // One pass collects the number's properties and the literal text around it. Text before the
    // first placeholder becomes the prefix, and all later text the suffix. "#,##0.00" yields
    // grouping and two decimals, so 1234.5 shows as "1,234.50".
    for (size_t i = 0; i < code.size(); ++i) {
        const wchar_t c = code[i];
        std::wstring literal;
        if (c == L'"') {
            const size_t close = code.find(L'"', i + 1);
            const size_t stop = close == std::wstring_view::npos ? code.size() : close;
            literal = code.substr(i + 1, stop - i - 1);
            i = stop;
        } else if (c == L'\\' && i + 1 < code.size()) {
            literal = code[++i];
        } else if (c == L'[') {
            const size_t close = code.find(L']', i);
            i = close == std::wstring_view::npos ? code.size() : close;
        } else if (c == L'_' || c == L'*') {
            ++i;
        } else if (c == L'0' || c == L'#' || c == L'?') {
            seenPlaceholder = true;
            if (seenPoint && !scientific)
                ++decimals;
        } else if (c == L'.') {
            seenPoint = true;
        } else if (c == L',') {
            // A comma asks for grouping only after a placeholder; before one it has no effect.
            grouping = grouping || seenPlaceholder;
        } else if (c == L'E' || c == L'e') {
            scientific = true;
            i += 1; // the sign after E
            // Stops on the last exponent zero, because the loop header advances once more. The
            // digits of the exponent come from the number conversion, not from the code.
            while (i + 1 < code.size() && code[i + 1] == L'0')
                ++i;
        } else if (c == L'%') {
            percent = true;
            literal = L"%";
        } else {
            literal = c;
        }
        (seenPlaceholder ? suffix : prefix) += literal;
    }
    // The section has no place for digits, so all its text is in the prefix and the number follows
    // in general form.
    if (!seenPlaceholder)
        return prefix + FormatGeneralNumber(value);
    double shown = useAbs ? std::fabs(value) : value;
    // Scaling comes before rounding: 0.256 with "0.0%" becomes 25.6 and shows as "25.6%".
    if (percent)
        shown *= 100.0;
    char buffer[64];
    if (scientific) {
        std::snprintf(buffer, sizeof buffer, "%.*E", decimals, shown);
        return prefix + Utf8ToWide(buffer) + suffix;
    }
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(shown));
    std::wstring number = Utf8ToWide(buffer);
    if (grouping) {
        const size_t point = number.find(L'.');
        const std::wstring whole = number.substr(0, point);
        number = GroupThousands(whole) + (point == std::wstring::npos ? L"" : number.substr(point));
    }
    // The sign is decided on the rounded digits, so -0.001 with "0.00" shows as "0.00" and not as
    // "-0.00". The minus goes before the prefix.
    const bool negative = shown < 0 && number.find_first_not_of(L"0.,") != std::wstring::npos;
    return (negative ? L"-" : L"") + prefix + number + suffix;
}

} // namespace

std::wstring_view BuiltinNumberFormat(unsigned id)
{
    // The views point at string literals and stay valid for the whole run. An id without an entry
    // gives an empty code, which FormatCellNumber treats as general format.
    switch (id) {
    case 1:
        return L"0";
    case 2:
        return L"0.00";
    case 3:
        return L"#,##0";
    case 4:
        return L"#,##0.00";
    case 9:
        return L"0%";
    case 10:
        return L"0.00%";
    case 11:
        return L"0.00E+00";
    case 14:
        return L"yyyy/m/d";
    case 15:
        return L"d-mmm-yy";
    case 16:
        return L"d-mmm";
    case 17:
        return L"mmm-yy";
    case 18:
        return L"h:mm AM/PM";
    case 19:
        return L"h:mm:ss AM/PM";
    case 20:
        return L"h:mm";
    case 21:
        return L"h:mm:ss";
    case 22:
        return L"yyyy/m/d h:mm";
    case 37:
        return L"#,##0 ;(#,##0)";
    case 38:
        return L"#,##0 ;(#,##0)";
    case 39:
        return L"#,##0.00;(#,##0.00)";
    case 40:
        return L"#,##0.00;(#,##0.00)";
    case 45:
        return L"mm:ss";
    case 46:
        return L"[h]:mm:ss";
    case 47:
        return L"mm:ss.0";
    case 48:
        return L"##0.0E+0";
    case 49:
        return L"@";
    default:
        return {};
    }
}

std::wstring FormatGeneralNumber(double value)
{
    if (!std::isfinite(value))
        return L"#NUM!";
    char buffer[64];
    // Whole numbers below 1e15 are written without an exponent. Others get up to 15 significant
    // digits, which hides binary rounding: 0.1 + 0.2 shows as 0.3, and 1e15 as 1E+15.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::wstring text = Utf8ToWide(buffer);
    return text == L"-0" ? L"0" : text;
}

// Works on the characters of the literal, so digits beyond the precision of a double survive. The
// digits are gathered without the point, whose position is kept apart and moved by the exponent:
// "1.5E3" has digits "15" and point 1, then 4, and gives "1500". An empty result means that the
// text is no whole number in this form or is too long.
std::wstring IntegerLiteralDigits(std::string_view literal)
{
    constexpr size_t kMaxDigits = 30;
    size_t at = 0;
    const bool negative = at < literal.size() && literal[at] == '-';
    if (negative || (at < literal.size() && literal[at] == '+'))
        ++at;
    std::string digits;
    long point = -1; // digits before the decimal point; -1 while none was seen
    for (; at < literal.size(); ++at) {
        const char c = literal[at];
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '.' && point < 0)
            point = static_cast<long>(digits.size());
        else
            break;
    }
    if (digits.empty() || digits.size() > 64)
        return {};
    if (point < 0)
        point = static_cast<long>(digits.size());
    if (at < literal.size()) {
        if (literal[at] != 'e' && literal[at] != 'E')
            return {};
        const std::string_view exponentText = literal.substr(at + 1);
        // Four characters at most keep the shift, and with it the number of zeros added below,
        // under 10000.
        if (exponentText.empty() || exponentText.size() > 4)
            return {};
        char* end = nullptr;
        const std::string exponent(exponentText);
        const long shift = std::strtol(exponent.c_str(), &end, 10);
        if (*end != '\0' || end == exponent.c_str())
            return {};
        point += shift;
    }
    // The point lies left of all digits, so any digit other than 0 is a fraction: "5E-3" is
    // refused below, while "0E-3" gives "0".
    if (point < 0)
        point = 0;
    const size_t whole = static_cast<size_t>(point);
    // Digits after the point may only be zeros: "12.00" passes as 12, and "12.50" gives an empty
    // text.
    if (whole < digits.size() && digits.find_first_not_of('0', whole) != std::string::npos)
        return {};
    std::string text = whole < digits.size() ? digits.substr(0, whole) : digits;
    text.append(whole > digits.size() ? whole - digits.size() : 0, '0');
    const size_t first = text.find_first_not_of('0');
    // Leading zeros go before the length check, so they do not use up the 30 digits allowed.
    text = first == std::string::npos ? "0" : text.substr(first);
    if (text.size() > kMaxDigits)
        return {};
    return Utf8ToWide((negative && text != "0" ? "-" : "") + text);
}

std::wstring FormatWholeNumber(double value)
{
    // Below 1e30 the full digits fit the buffer easily. 1e20 is written out here with its 20
    // zeros, where the general form would give 1E+20.
    if (!std::isfinite(value) || value != std::floor(value) || std::fabs(value) >= 1e30)
        return FormatGeneralNumber(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    std::wstring text = Utf8ToWide(buffer);
    return text == L"-0" ? L"0" : text;
}

std::wstring FormatCellNumber(double value, std::wstring_view formatCode, bool date1904)
{
    if (formatCode.empty() || formatCode == L"General" || formatCode == L"@" ||
        !std::isfinite(value))
        return FormatGeneralNumber(value);
    bool useAbs = false;
    const Section section = PickSection(formatCode, value < 0, useAbs);
    if (section.isDate) {
        // Negative serials have no date; the spreadsheet fills the cell with #.
        if (value < 0 || value >= 2958466.0)
            return FormatGeneralNumber(value);
        // The range check above is what FormatDate depends on: serial 2958465 is 9999-12-31 in the
        // 1900 system.
        return FormatDate(value, section.code, date1904);
    }
    return FormatFixed(value, section.code, useAbs);
}

std::wstring FormatCellDate(int year, int month, int day, int hour, int minute, int second,
                            bool withDate, bool withTime)
{
    std::wstring out;
    if (withDate)
        out = std::to_wstring(year) + L"/" + std::to_wstring(month) + L"/" + std::to_wstring(day);
    if (withTime) {
        if (!out.empty())
            out += L' ';
        out += std::to_wstring(hour) + L":" + Digits(minute, 2);
        // Seconds are shown only for a time without a date: "9:07:30" alone, but "2024/3/5 9:07"
        // with one. The fields are written as given, without a range check, and with both flags
        // off the text is empty.
        if (!withDate)
            out += L":" + Digits(second, 2);
    }
    return out;
}
