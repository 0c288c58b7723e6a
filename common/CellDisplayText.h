#pragma once

// The text a spreadsheet shows for a number cell under its number format:
// General, fixed decimals, thousands separators, percent, scientific and
// date/time formats (serial day numbers of the 1900 or 1904 date system).
// Dates of the built-in short formats are shown the way the zh-CN edition
// shows them (2024/3/5). Column widths are not known here, so General shows
// up to 15 significant digits instead of "####" or a cut-down exponent.

#include <string>
#include <string_view>

/// The format code of a built-in number format id; empty for General and
/// for ids that have no fixed code.
std::wstring_view BuiltinNumberFormat(unsigned id);

/// General: integers below 1e15 in full, other numbers with up to 15
/// significant digits.
std::wstring FormatGeneralNumber(double value);

/// The digits of an integer number literal as a workbook stores it
/// ("1234567890123456789", "1.234567890123456789E+18", "12.0"), exact, with
/// a leading "-" when negative; empty when the literal is no integer or has
/// more than 30 digits. Long ids in General cells keep every digit this way.
std::wstring IntegerLiteralDigits(std::string_view literal);

/// An integer value with all the digits the double holds ("%.0f"), below
/// 1e30; other values as FormatGeneralNumber.
std::wstring FormatWholeNumber(double value);

/// The displayed text of value under formatCode (empty or "General" for
/// General).
std::wstring FormatCellNumber(double value, std::wstring_view formatCode, bool date1904);

/// A date, date-time or time text as the built-in formats show them
/// ("yyyy/m/d", "yyyy/m/d h:mm", "h:mm:ss"); for .xls cells that arrive as
/// date texts.
std::wstring FormatCellDate(int year, int month, int day, int hour, int minute, int second,
                            bool withDate, bool withTime);
