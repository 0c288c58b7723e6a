/*
 * Checks that long integers in JSON text keep their digits when a double would round them.
 * FindLongIntegerLiterals is tested directly on its list of digits and ordinals, and JsonParse
 * through the tree it builds. For the tree, a slow byte-by-byte reading of the same text supplies
 * the expected answer. The nth number in the text is matched with the nth number item in document
 * order, so one number missed or counted twice shifts all that follow.
 */
#include "common/JsonIntegerLiterals.h"

#include "common/JsonParse.h"
#include "common/JsonReadHelpers.h"
#include "tests/support/MangledInput.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The number literals outside strings, read one byte at a time.
std::vector<std::string_view> NumberLiterals(std::string_view text)
{
    const auto numberByte = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    std::vector<std::string_view> literals;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '"') {
            // Skips the string up to its closing quote. A backslash also skips the byte after it,
            // so an escaped quote does not end the string.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
            ++i;
        } else if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
            const size_t start = i;
            while (i < text.size() && numberByte(text[i]))
                ++i;
            // The views point into the caller's text, which has to outlive the list.
            literals.push_back(text.substr(start, i - start));
        } else {
            ++i;
        }
    }
    return literals;
}

// The literal's sign and digits without leading zeros when it is an integer
// the double does not hold; empty otherwise.
std::string LostDigits(std::string_view literal, double value)
{
    const bool negative = literal.front() == '-';
    std::string digits(literal.substr(negative ? 1 : 0));
    // A fraction, an exponent or a lone minus sign is not an integer and reports nothing lost.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return {};
    // Keeps at least one digit. For "000" no other digit is found, so the minimum is size - 1 = 2
    // and "0" remains.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // The largest double has 309 digits before the point, so the full number fits. A literal too
    // big for a double prints as "inf", which differs from its digits and so counts as lost.
    char printed[400];
    std::snprintf(printed, sizeof printed, "%.0f", value < 0 ? -value : value);
    return digits == printed ? std::string() : (negative ? "-" : "") + digits;
}

// Every number item of JsonParse's tree is checked against its literal: a
// raw item of the literal's digits exactly where the double lost some.
// Returns how many raw items there are; -1 when the text is not JSON.
int ExpectExactWhereLost(const std::string& text)
{
    const JsonItemRef root = JsonParse(text);
    const JsonItemRef plain(cJSON_ParseWithLength(text.data(), text.size()), true);
    // Keeping digits must not change which texts are accepted as JSON.
    EXPECT_EQ(root.Get() == nullptr, plain.Get() == nullptr);
    if (root.Get() == nullptr)
        return -1;
    int raw = 0;
    const std::vector<std::string_view> literals = NumberLiterals(text);
    size_t ordinal = 0;
    std::vector<const cJSON*> pending{root.Get()};
    while (!pending.empty()) {
        const cJSON* item = pending.back();
        pending.pop_back();
        // The sibling is pushed before the child, so the child is popped first. This visits items
        // in the order they stand in the text, which the ordinal depends on.
        if (item->next != nullptr)
            pending.push_back(item->next);
        if (item->child != nullptr)
            pending.push_back(item->child);
        // The low byte holds the item's type. Higher bits are flags and would spoil the
        // comparison.
        const int type = item->type & 0xFF;
        if (type != cJSON_Number && type != cJSON_Raw)
            continue;
        // Ends the walk before the list would be read past its end.
        if (ordinal >= literals.size()) {
            ADD_FAILURE() << "more numbers than literals";
            break;
        }
        const std::string lost = LostDigits(literals[ordinal], item->valuedouble);
        SCOPED_TRACE(std::string(literals[ordinal]));
        EXPECT_EQ(type == cJSON_Raw, !lost.empty());
        if (type == cJSON_Raw) {
            EXPECT_EQ(item->valuestring, lost);
            ++raw;
        }
        ++ordinal;
    }
    return raw;
}

} // namespace

TEST(JsonIntegerLiteralsTest, ListsLongIntegersOutsideStringsWithTheirOrdinals)
{
    const std::string text =
        R"({"a":1,"s":"x, 3456789012345678901 ,y","b":[-00003456789012345678902,
        2.5e3,"\\",3456789012345678903],"c":1234567890123456,"d":12345678901234567.5})";
    const std::vector<LongIntegerLiteral> found = FindLongIntegerLiterals(text);
    // The number inside the string and the one with a fraction are left out. The short ones are
    // not listed either but still use up an ordinal: 1 is number 0 and 2.5e3 is number 2, so the
    // listed ones are 1, 3 and 4.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].ordinal, 1u);
    EXPECT_TRUE(found[0].negative);
    EXPECT_EQ(found[0].digits, "3456789012345678902");
    EXPECT_EQ(found[1].ordinal, 3u);
    EXPECT_EQ(found[1].digits, "3456789012345678903");
    EXPECT_EQ(found[2].ordinal, 4u) << "16 digits are listed, exact or not";
    EXPECT_EQ(found[2].digits, "1234567890123456");
    EXPECT_TRUE(FindLongIntegerLiterals(R"({"tid":"3456789012345678901"})").empty());
    EXPECT_TRUE(FindLongIntegerLiterals(R"("3456789012345678901")").empty());
    EXPECT_EQ(FindLongIntegerLiterals(" 3456789012345678901xyz").size(), 1u) << "a bare number";
}

TEST(JsonIntegerLiteralsTest, StringsAndEscapesAcrossEveryBlockBoundary)
{
    // Padding shifts escapes, quotes and the literals over every offset of
    // the 64-byte blocks the scan reads.
    for (size_t pad = 0; pad < 140; ++pad) {
        SCOPED_TRACE(pad);
        const std::string padding(pad, 'a');
        // The three are the values of n and z and the negative number in m. The long number in t
        // follows an escaped quote, so it is still inside a string.
        EXPECT_EQ(ExpectExactWhereLost(
                      R"({"s":")" + padding + R"(\\\"\\","n":3456789012345678901,"t":")" + padding +
                      R"(\"4012233445566771234\\","m":[-4012233445566771235,")" +
                      padding.substr(0, pad % 9) + R"(\\\\\\"],"z":9007199254740993})"),
                  3);
        // The result is ignored because some paddings give no valid JSON: with no digits after the
        // comma the array is broken. The checks inside the helper still apply.
        ExpectExactWhereLost("[" + std::string(pad, ' ') + "\"" + padding + "\\\\\"," +
                             std::string(pad % 70, '1') + "]");
    }
}

TEST(JsonIntegerLiteralsTest, MangledAnswersKeepExactlyTheLostDigits)
{
    const std::string sample =
        R"({"trade_fullinfo_get_response":{"trade":{"tid":4012233445566771234,
        "buyer_message":"请尽快发货，\"订单\" 4012233445566771235, 谢谢\\","num":2,
        "orders":{"order":[{"oid":40122334455667712341,"num_iid":652967712341,"price":"129.00",
        "order_attr":"{\"ttid\":\"212200@taobao_iphone\"}","sku_id":555667712341},
        {"oid":40122334455667712342,"adjust_fee":-0.5,"cid":50012027,"total":1.5e19}]},
        "promotion_details":{"promotion_detail":[{"id":4012233445566771236,"discount_fee":"20.00"}]},
        "receipt":{"receipt_rel_ids":"4012233445566778899","amount":9007199254740993}}}})";
    // These are the trade's tid, both oid values, the promotion id and the amount. The long number
    // in buyer_message is text, and 1.5e19 has an exponent.
    EXPECT_EQ(ExpectExactWhereLost(sample), 5);
    int parsed = 0;
    daxtest::ForEachMangledCopy(sample, "\"\\0123456789-,:[]{} e.", 2000, 20261226u,
                                [&](const std::string& text) {
                                    if (ExpectExactWhereLost(text) >= 0)
                                        ++parsed;
                                });
    // A copy that no longer parses checks little, so enough of them must still be JSON for the
    // test to mean something.
    EXPECT_GT(parsed, 100);
}
