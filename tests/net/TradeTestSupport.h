#pragma once

// Shared set-up of the trade call tests: the shop of the fixtures, its
// decryption secret primed in the process's secret cache (so protected
// values decrypt without a platform call), and answers parsed into trees.

#include "common/JsonReadHelpers.h"
#include "net/ApiAnswerParser.h"
#include "net/SecretRecord.h"
#include "net/TopSecurityClient.h"
#include "tests/fakes/FakeTradeAnswers.h"

#include <gtest/gtest.h>
#include <string>

namespace daxtest {

inline constexpr const wchar_t* kFixtureShop = L"丹青旗舰店";
inline constexpr const char* kFixtureSecret = "0123456789abcdef";
inline constexpr int kFixtureSecretVersion = 3;

inline void PrimeFixtureSecret()
{
    SecretRecord record;
    record.nick = kFixtureShop;
    record.secretVersion = kFixtureSecretVersion;
    record.secret = kFixtureSecret;
    if (!g_SecretCache.Find(record.nick, record.secretVersion))
        g_SecretCache.Add(record);
}

/// The parsed answer; fails the test when it is not JSON.
inline JsonItemRef ParsedAnswer(const std::string& text)
{
    JsonItemRef answer;
    std::wstring error;
    EXPECT_EQ(ParseAnswerJson(text, answer, error), kApiOk) << text.substr(0, 200);
    return answer;
}

/// The "trade" member of a full-details answer (held without ownership).
inline JsonItemRef TradeOf(const JsonItemRef& answer)
{
    return JsonItemRef(JsonFindItem(answer, "trade", false, kJsonUnlimitedDepth), false);
}

} // namespace daxtest
