/*
 * Turns typed text into a checked date and dates back into text. The parser walks the trimmed text
 * once with a shared position, which ReadNumber moves past the digits it takes, and checks the
 * calendar only after the whole text has matched.
 */
#include "common/DatePickerText.h"

#include "common/CalendarDays.h"

#include <cwchar>

namespace {

// Reads up to maxDigits digits at pos; nothing when there is none.
std::optional<int> ReadNumber(std::wstring_view text, size_t& pos, size_t maxDigits)
{
    int value = 0;
    size_t start = pos;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= L'0' && text[pos] <= L'9')
        value = value * 10 + (text[pos++] - L'0');
    if (pos == start)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<CalendarDate> ParseDateText(std::wstring_view text)
{
    size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(L" \t") - first + 1);

    size_t pos = 0;
    auto year = ReadNumber(text, pos, 4);
    // The year needs exactly four digits, so 21-3-7 fails, while month and day may have one or
    // two.
    if (!year || pos != 4 || pos >= text.size() || (text[pos] != L'-' && text[pos] != L'/'))
        return std::nullopt;
    wchar_t separator = text[pos++];
    auto month = ReadNumber(text, pos, 2);
    if (!month || pos >= text.size() || text[pos] != separator)
        return std::nullopt;
    ++pos;
    auto day = ReadNumber(text, pos, 2);
    // Leftover text fails: in 2021-03-071 the day takes 07 and the 1 remains.
    if (!day || pos != text.size())
        return std::nullopt;
    // The month is checked before the day, so DaysInMonth gets only months 1 to 12.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month))
        return std::nullopt;
    return CalendarDate{*year, *month, *day};
}

std::wstring FormatDateRangeText(const CalendarDate& first, const CalendarDate& last)
{
    wchar_t text[64];
    if (first == last)
        std::swprintf(text, std::size(text), L"%04d-%02d-%02d", first.year, first.month, first.day);
    else
        std::swprintf(text, std::size(text), L"%04d-%02d-%02d - %04d-%02d-%02d", first.year,
                      first.month, first.day, last.year, last.month, last.day);
    return text;
}
