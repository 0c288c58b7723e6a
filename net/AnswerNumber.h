#pragma once

// Integer members of platform answers, which arrive as numbers or as texts.

#include <cjson/cJSON.h>
#include <string>

/// The text read as a decimal integer the way answer codes are read (leading
/// blanks and a sign allowed, stops at the first non-digit, empty or
/// non-numeric gives 0), held to the range of int.
int AnswerDecimalInt(const std::wstring& text);

/// A count member (a quantity, a number of results): a whole number from 0
/// to INT_MAX sent as a number or as its digits. False for anything else,
/// count then untouched.
bool ReadAnswerCount(const cJSON* item, int& count);
