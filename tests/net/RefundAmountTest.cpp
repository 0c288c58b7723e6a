#include "net/RefundAmount.h"

#include <gtest/gtest.h>

TEST(RefundAmount, YuanTextToFenExactly)
{
    const struct {
        const wchar_t* text;
        std::optional<int64_t> fen;
    } cases[] = {
        // Each of these came out one fen short through a 32-bit float.
        {L"0.53", 53},
        {L"1.05", 105},
        {L"2.10", 210},
        {L"12.50", 1250},
        {L"100000.00", 10000000},
        {L"16777217.01", 1677721701}, // a float gave 1677721856
        {L"999999999999999.99", 99999999999999999},
        {L"7", 700},
        {L"7.", 700},
        {L".5", 50},
        {L"0.5", 50},
        {L"0.00", 0},
        {L"3.999", 399}, // past the second decimal: truncated
        {L" 8.80 ", 880},
        {L"abc", std::nullopt},
        {L"", std::nullopt},
        {L".", std::nullopt},
        {L"-1.00", std::nullopt},
        {L"+1.00", std::nullopt},
        {L"1.2.3", std::nullopt},
        {L"1,00", std::nullopt},
        {L"12.5元", std::nullopt},
        {L"1e3", std::nullopt},
        {L"1000000000000000.00", std::nullopt}, // sixteen digits of yuan
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << "text " << testing::PrintToString(std::wstring(row.text)));
        EXPECT_EQ(RefundFeeInFen(row.text), row.fen);
    }
}
