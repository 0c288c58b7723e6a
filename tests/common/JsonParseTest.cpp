/*
 * Checks JsonParse against cJSON on the same text. An integer the double can't hold becomes a raw
 * item with its exact digits, while other numbers must read and print just as cJSON alone would
 * give them. The tests follow those digits through the readers, the key index and the printer, and
 * through a second parse of printed text. They also cover rejected input, trailing bytes and a
 * very long array.
 */
#include "common/JsonParse.h"

#include "common/JsonKeyIndex.h"
#include "common/JsonReadHelpers.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// What cJSON alone makes of the text.
JsonItemRef PlainParse(const std::string& text)
{
    return JsonItemRef(cJSON_ParseWithLength(text.data(), text.size()), true);
}

std::string Printed(const cJSON* item)
{
    // The printer allocates the text, so it has to go back through cJSON_free. When printing fails
    // the pointer is null and the result is an empty string.
    const std::unique_ptr<char, void (*)(void*)> text(cJSON_PrintUnformatted(item), cJSON_free);
    return text ? text.get() : "";
}

} // namespace

TEST(JsonParseTest, NumbersReadAsTheirLiteralWhereADoubleLosesDigits)
{
    // What counts is whether the double is exact, not how long the number is. 2^53 + 1 would round
    // to 9007199254740992 and keeps its digits, while 2^54 and 1 followed by twenty zeros are
    // exact and stay ordinary numbers. With a fraction or an exponent the rounded value shows, so
    // 3456789012345678901.5 reads as 3456789012345678848.
    const struct {
        const char* note;
        const char* literal;
        const char* text; // as the readers give it
        bool keptAsDigits;
    } cases[] = {
        {"small", "42", "42", false},
        {"negative small", "-7", "-7", false},
        {"zero", "0", "0", false},
        {"beyond 32 bits", "12345678901", "12345678901", false},
        {"2^53 - 1", "9007199254740991", "9007199254740991", false},
        {"2^53", "9007199254740992", "9007199254740992", false},
        {"2^53 + 1", "9007199254740993", "9007199254740993", true},
        {"-(2^53 + 1)", "-9007199254740993", "-9007199254740993", true},
        {"2^54 is exact", "18014398509481984", "18014398509481984", false},
        {"19-digit trade id", "3456789012345678901", "3456789012345678901", true},
        {"negative 19 digits", "-3456789012345678901", "-3456789012345678901", true},
        {"20-digit order id beyond 64 bits", "40122334455667712341", "40122334455667712341", true},
        {"1e20 written out is exact", "100000000000000000000", "100000000000000000000", false},
        {"leading zeros dropped", "0003456789012345678901", "3456789012345678901", true},
        {"16 digits, exact", "1000000000000000", "1000000000000000", false},
        // Fractions and exponents stay doubles, read as before.
        {"fraction", "3.5", "3.500000", false},
        {"long integer with a fraction", "3456789012345678901.5", "3456789012345678848", false},
        {"exponent", "3.456789012345678901e18", "3456789012345678848", false},
        {"integral exponent", "1E5", "100000", false},
        {"large exponent", "1e61", "1.000000e+61", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        const std::string text = std::string(R"({"v":)") + row.literal + "}";
        const JsonItemRef root = JsonParse(text);
        ASSERT_NE(root.Get(), nullptr);
        const cJSON* item = JsonFindItem(root, "v", false, kJsonUnlimitedDepth);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(JsonItemToStringA(item), row.text);
        // Widening byte by byte is enough because the expected texts are plain ASCII.
        EXPECT_EQ(JsonItemToString(item), std::wstring(row.text, row.text + std::strlen(row.text)));
        EXPECT_EQ(cJSON_IsRaw(item) != 0, row.keptAsDigits);
        const JsonItemRef plain = PlainParse(text);
        const cJSON* plainItem = JsonFindItem(plain, "v", false, kJsonUnlimitedDepth);
        // A raw item still carries the double, so code that reads valuedouble sees the same number
        // either way.
        EXPECT_EQ(item->valuedouble, plainItem->valuedouble) << "the double stays cJSON's";
        if (!row.keptAsDigits) {
            EXPECT_EQ(JsonItemToStringA(item), JsonItemToStringA(plainItem)) << "as cJSON alone";
            EXPECT_EQ(Printed(root.Get()), Printed(plain.Get()));
        } else {
            EXPECT_EQ(Printed(root.Get()), std::string(R"({"v":)") + row.text + "}")
                << "printed with its exact digits";
        }
    }
}

TEST(JsonParseTest, StringsNestingAndOrderLeaveTheRightItemsExact)
{
    // Digits inside strings and keys, escaped quotes and backslashes ahead of
    // numbers, arrays within arrays: each long integer must land on its own item.
    const std::string text = R"({"tid_str":"3456789012345678901","q":"say \"9007199254740993\"",
        "bs":"\\","n1":9007199254740993,"3456789012345678902":3456789012345678903,
        "list":[[1,[9007199254740995,2.5,"4000000000000000001"]],{"a":[-3456789012345678904]}],
        "tail":[12,3456789012345678905]})";
    const JsonItemRef root = JsonParse(text);
    ASSERT_NE(root.Get(), nullptr);
    std::vector<std::string> texts;
    // Printing each member with its key shows which item got which digits, so a number placed on
    // the wrong member changes two lines of the list.
    for (const cJSON* item = root.Get()->child; item != nullptr; item = item->next)
        texts.push_back(std::string(item->string) + "=" + Printed(item));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         R"(tid_str="3456789012345678901")",
                         R"(q="say \"9007199254740993\"")",
                         R"(bs="\\")",
                         "n1=9007199254740993",
                         "3456789012345678902=3456789012345678903",
                         R"(list=[[1,[9007199254740995,2.5,"4000000000000000001"]],)"
                         R"({"a":[-3456789012345678904]}])",
                         "tail=[12,3456789012345678905]",
                     }));
    // A string of digits in quotes must remain a string and not turn into a raw number.
    EXPECT_TRUE(cJSON_IsString(JsonFindItem(root, "tid_str", false, kJsonUnlimitedDepth)));
    EXPECT_EQ(JsonGetStringA(root, "a"), "") << "an array has no text";
    const cJSON* a = JsonFindItem(root, "a", false, kJsonUnlimitedDepth);
    // The number sits one level below, as the array's first element.
    EXPECT_EQ(JsonItemToStringA(a->child), "-3456789012345678904");
}

TEST(JsonParseTest, KeyIndexAndLookupsGiveTheExactDigits)
{
    const JsonItemRef root = JsonParse(R"({"trade":{"tid":3456789012345678901,"num":2}})");
    // A borrowed reference into the tree that root owns.
    const JsonItemRef trade(JsonFindItem(root, "trade", false, kJsonUnlimitedDepth), false);
    const JsonKeyIndex index(trade, 1);
    EXPECT_EQ(index.Text("tid"), L"3456789012345678901");
    EXPECT_EQ(index.TextA("tid"), "3456789012345678901");
    EXPECT_EQ(JsonGetString(root, "tid"), L"3456789012345678901");
    EXPECT_EQ(index.Text("num"), L"2");
    // The printer used for stored answer parts keeps them too.
    const JsonItemRef copy = JsonParse(Printed(root.Get()));
    // Parses text that was printed from a raw item, so the digits must survive a full round trip.
    EXPECT_EQ(JsonGetStringA(copy, "tid"), "3456789012345678901");
}

TEST(JsonParseTest, FailuresTrailingBytesAndHugeLiterals)
{
    // Several of these hold a long integer ahead of the error, so digits found before the failure
    // must not turn a rejected text into a result. cJSON has to reject the same texts.
    for (const char* bad : {"", "{", R"({"a":3456789012345678901)", R"(["3456789012345678901])",
                            "[3456789012345678901,]", "{\"a\":1,}"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(JsonParse(bad).Get(), nullptr);
        EXPECT_EQ(PlainParse(bad).Get(), nullptr);
    }
    // Bytes after the first value are ignored, long integers among them too.
    const JsonItemRef root = JsonParse(R"([3456789012345678901] 3456789012345678902 "x)");
    ASSERT_NE(root.Get(), nullptr);
    // The second number lies behind the end of the array and has no item to belong to, so it must
    // not disturb the first.
    EXPECT_EQ(Printed(root.Get()), "[3456789012345678901]");
    const JsonItemRef number = JsonParse("3456789012345678901");
    EXPECT_EQ(JsonItemToStringA(number.Get()), "3456789012345678901") << "a bare number";
    // Beyond any double: the digits rather than "inf".
    const std::string huge = "-1" + std::string(400, '7');
    const JsonItemRef hugeRoot = JsonParse("[" + huge + "]");
    ASSERT_NE(hugeRoot.Get(), nullptr);
    EXPECT_EQ(JsonItemToStringA(hugeRoot.Get()->child), huge);
}

TEST(JsonParseTest, LongArrayOfIdsIsExactAndFreed)
{
    std::string text = "[";
    // Doubles of this size are 512 apart, so hundreds of neighbouring ids would fall together if
    // the digits were lost.
    for (int i = 0; i < 200000; ++i)
        text += (i > 0 ? "," : "") + std::to_string(3456789012345000000LL + i);
    text += "]";
    const JsonItemRef root = JsonParse(text);
    ASSERT_NE(root.Get(), nullptr);
    const cJSON* first = root.Get()->child;
    const cJSON* last = first;
    // Starts at 1 because the loop counts steps between items, and it stops on the last item so
    // that its digits can be checked.
    int count = 1;
    for (; last->next != nullptr; last = last->next)
        ++count;
    EXPECT_EQ(count, 200000);
    EXPECT_EQ(JsonItemToStringA(first), "3456789012345000000");
    EXPECT_EQ(JsonItemToStringA(last), "3456789012345199999");
}
