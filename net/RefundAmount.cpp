/*
 * Converts yuan text to whole fen digit by digit in integer arithmetic.
 */
#include "net/RefundAmount.h"

#include "common/StringHelpers.h"

namespace {

// Keeps the result inside int64_t: 15 digits of yuan plus two decimals make at most 17 digits.
constexpr size_t kMaxYuanDigits = 15;

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

} // namespace

std::optional<int64_t> RefundFeeInFen(std::wstring_view yuanText)
{
    const std::wstring_view text = TrimWhiteSpace(yuanText);
    const size_t point = text.find(L'.');
    const std::wstring_view yuan = text.substr(0, point);
    const std::wstring_view decimals =
        point == std::wstring_view::npos ? std::wstring_view() : text.substr(point + 1);
    // One side of the point may be empty: "12." gives 1200 and ".5" gives 50, but "." alone is
    // refused.
    if (yuan.size() > kMaxYuanDigits || (yuan.empty() && decimals.empty()))
        return std::nullopt;
    int64_t fen = 0;
    for (wchar_t c : yuan) {
        if (!IsDigit(c))
            return std::nullopt;
        fen = fen * 10 + (c - L'0');
    }
    // Checks the dropped decimals too, so "1.23x" is refused.
    for (wchar_t c : decimals)
        if (!IsDigit(c))
            return std::nullopt;
    // Pads missing decimals with zeros: "12.5" goes from 12 to 125 to 1250.
    for (size_t i = 0; i < 2; ++i)
        fen = fen * 10 + (i < decimals.size() ? decimals[i] - L'0' : 0);
    return fen;
}
