#pragma once

// Integer members of platform answers, which arrive as numbers or as texts.

#include <string>

/// The text read as a decimal integer the way answer codes are read (leading
/// blanks and a sign allowed, stops at the first non-digit, empty or
/// non-numeric gives 0), held to the range of int.
int AnswerDecimalInt(const std::wstring& text);
