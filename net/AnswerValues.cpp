/*
 * Reads answer members as text and derives numbers and flags from that text, so a JSON number and
 * the same digits in a string give the same int.
 */
#include "net/AnswerValues.h"

#include "common/JsonReadHelpers.h"
#include "net/ApiAnswerParser.h"

#include <algorithm>
#include <climits>

std::wstring AnswerText(const JsonItemRef& holder, const char* key)
{
    return JsonGetStringEx(holder, key, kJsonUnlimitedDepth);
}

int AnswerInt(const JsonItemRef& holder, const char* key)
{
    const long long value = ApiCodeNumber(AnswerText(holder, key));
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool AnswerFlag(const JsonItemRef& holder, const char* key)
{
    return AnswerText(holder, key) == L"true";
}
