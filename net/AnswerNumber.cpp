#include "net/AnswerNumber.h"

#include "net/ApiAnswerParser.h"

#include <algorithm>
#include <climits>

int AnswerDecimalInt(const std::wstring& text)
{
    return static_cast<int>(std::clamp<long long>(ApiCodeNumber(text), INT_MIN, INT_MAX));
}
