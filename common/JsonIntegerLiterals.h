#pragma once

// Finding the integer literals of a JSON text that may not fit a double, for
// JsonParse. The text is read as cJSON reads it: a string runs to the first
// quote no backslash escapes (a backslash takes the next byte), a number is a
// run of digits, signs, points and exponent letters that starts with a minus
// or a digit outside strings.

#include <cstddef>
#include <string_view>
#include <vector>

/// An integer literal of more than 15 significant digits (fewer always fit a
/// double exactly).
struct LongIntegerLiteral {
    size_t ordinal = 0; ///< among all the text's number literals, from 0
    bool negative = false;
    std::string_view digits; ///< without leading zeros, within the text
};

/// The text's long integer literals in document order. Literals of a text
/// that cJSON does not parse may be missed or wrongly placed; bytes after the
/// first value may yield more.
std::vector<LongIntegerLiteral> FindLongIntegerLiterals(std::string_view text);
