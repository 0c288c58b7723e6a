/*
 * Converts integer members of answers in two ways: AnswerDecimalInt forgives and clamps, so
 * "12abc" gives 12, while ReadAnswerCount refuses whatever is not a whole count from 0 to INT_MAX.
 */
#include "net/AnswerNumber.h"

#include "net/ApiAnswerParser.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

int AnswerDecimalInt(const std::wstring& text)
{
    return static_cast<int>(std::clamp<long long>(ApiCodeNumber(text), INT_MIN, INT_MAX));
}

bool ReadAnswerCount(const cJSON* item, int& count)
{
    if (cJSON_IsNumber(item)) {
        const double value = item->valuedouble;
        if (!std::isfinite(value) || value < 0 || value > INT_MAX || std::floor(value) != value)
            return false;
        count = static_cast<int>(value);
        return true;
    }
    // Strings, and the raw items that keep a long literal's exact digits.
    const char* text = cJSON_IsString(item) || cJSON_IsRaw(item) ? item->valuestring : nullptr;
    if (text == nullptr || *text == '\0')
        return false;
    long long value = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9')
            return false;
        value = value * 10 + (*text - '0');
        // Checked after each digit, so value stays far below the long long limit however long the
        // text is. "2147483647" passes; "2147483648" is refused at its last digit.
        if (value > INT_MAX)
            return false;
    }
    count = static_cast<int>(value);
    return true;
}
