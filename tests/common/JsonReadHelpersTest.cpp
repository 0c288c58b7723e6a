/*
 * Checks how values are read out of a parsed cJSON document through JsonItemRef, a holder that
 * either owns the document or borrows a node inside it. The tests parse a literal text into an
 * owning holder, then ask the lookup functions for a key and compare the text or the node pointer
 * they return. Lookups walk the tree in document order, can be bounded by depth, and differ in
 * whether they go on to the siblings of the held node. A borrowing holder points into the owner's
 * tree, so the owner must outlive it.
 */
#include "common/JsonReadHelpers.h"

#include "common/Base64.h"
#include "common/TextConversion.h"
#include "tests/support/MangledInput.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The length is passed along, so the text needs no terminating zero and may contain zero bytes.
// When the text does not parse, cJSON returns null and the holder is empty.
JsonItemRef ParseOwned(const std::string& text)
{
    return JsonItemRef(cJSON_ParseWithLength(text.data(), text.size()), true);
}

// A non-owning holder of a member of the parsed document.
JsonItemRef Member(const JsonItemRef& root, const char* key)
{
    // The false leaves ownership with root. A missing key gives a null pointer and so an empty
    // holder.
    return JsonItemRef(cJSON_GetObjectItemCaseSensitive(root.Get(), key), false);
}

} // namespace

TEST(JsonReadHelpersTest, ItemTextByType)
{
    // 9223372036854774784 is 2^63 - 1024, the largest double below 2^63, while 9223372036854775807
    // has no exact double and is parsed as 2^63, so its expected text ends in 808.
    // 1.0000000000000002 and -0.9999999999999999 are the doubles right next to 1 and -1.
    const JsonItemRef root = ParseOwned(R"({
        "padded": "  hi there \t", "true": true, "false": false, "null": null,
        "zero": 0, "negzero": -0.0, "int": 42, "negint": -7, "int32max": 2147483647,
        "beyond32": 12345678901, "half": 3.5, "negfrac": -0.25, "tiny": 1e-7,
        "bigfrac": 10000000000.5, "integral1e20": 1e20, "integral1e61": 1e61,
        "below2p63": 9223372036854774784, "at2p63": 9223372036854775807,
        "negbeyond32": -12345678901, "justaboveone": 1.0000000000000002,
        "denormal": 5e-324, "justaboveminusone": -0.9999999999999999,
        "array": [1], "object": {"a": 1}, "empty": ""})");
    ASSERT_NE(root.Get(), nullptr);
    struct Case {
        const char* key;
        std::string text;
    };
    // Integral numbers come out as plain digits, even 1e20, but 1e61 takes the exponent form.
    // Fractions get six decimals, or the exponent form when very small or large: 10000000000.5
    // gives 1.000000e+10 and loses its half. A number this close to an integer counts as integral
    // and has its fraction cut towards zero, so -0.9999999999999999 gives 0 and not -1.
    const std::vector<Case> cases = {
        {"padded", "hi there"},
        {"true", "true"},
        {"false", "false"},
        {"null", "null"},
        {"zero", "0"},
        {"negzero", "0"},
        {"int", "42"},
        {"negint", "-7"},
        {"int32max", "2147483647"},
        {"beyond32", "12345678901"},
        {"half", "3.500000"},
        {"negfrac", "-0.250000"},
        {"tiny", "1.000000e-07"},
        {"bigfrac", "1.000000e+10"},
        {"integral1e20", "100000000000000000000"},
        {"integral1e61", "1.000000e+61"},
        {"below2p63", "9223372036854774784"},
        {"at2p63", "9223372036854775808"},
        {"negbeyond32", "-12345678901"},
        {"justaboveone", "1"},
        {"denormal", "0"},
        {"justaboveminusone", "0"},
        {"array", ""},
        {"object", ""},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(root.Get(), c.key);
        // Without this, a key missing from the sample would look the same as the cases that expect
        // empty text.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(JsonItemToStringA(item), c.text);
        // Copying char by char into wide text is enough because the expected texts are plain
        // ASCII.
        EXPECT_EQ(JsonItemToString(item), std::wstring(c.text.begin(), c.text.end()));
    }
    EXPECT_EQ(JsonItemToStringA(nullptr), "");
    EXPECT_EQ(JsonItemToString(nullptr), L"");
}

TEST(JsonReadHelpersTest, StringsAreDecodedFromUtf8)
{
    // The blanks around the raw UTF-8 name are trimmed on reading. The escaped text ends in a
    // surrogate pair, which the parser joins into U+1F600.
    const JsonItemRef root = ParseOwned("{\"name\":\" \xE4\xB8\xAD\xE6\x96\x87 \","
                                        "\"escaped\":\"\\u4e2d\\ud83d\\ude00\"}");
    EXPECT_EQ(JsonGetString(root, "name"), L"\x4E2D\x6587");
    EXPECT_EQ(JsonGetStringA(root, "name"), "\xE4\xB8\xAD\xE6\x96\x87");
    // One wchar_t has to hold U+1F600, so this relies on a 32-bit wchar_t as on Linux.
    EXPECT_EQ(JsonGetString(root, "escaped"), L"\x4E2D" + std::wstring(1, wchar_t(0x1F600)));
}

TEST(JsonReadHelpersTest, SearchIsPreorderInDocumentOrder)
{
    // "k" three levels down comes before the "k" right under the root.
    const JsonItemRef root = ParseOwned(
        R"({"a":{"b":{"c":{"k":"deep"}}},"k":"shallow","list":[{"id":"first"},{"id":"second"}]})");
    EXPECT_EQ(JsonGetString(root, "k"), L"deep");
    EXPECT_EQ(JsonGetString(root, "id"), L"first");
    EXPECT_EQ(JsonGetString(root, "missing"), L"");
    // Comparing pointers shows that the search returns the node inside the document and not a
    // copy.
    EXPECT_EQ(JsonFindItem(root, "k", false, kJsonUnlimitedDepth),
              cJSON_GetObjectItemCaseSensitive(
                  cJSON_GetObjectItemCaseSensitive(
                      cJSON_GetObjectItemCaseSensitive(
                          cJSON_GetObjectItemCaseSensitive(root.Get(), "a"), "b"),
                      "c"),
                  "k"));
}

TEST(JsonReadHelpersTest, DepthLimitsTheSearch)
{
    const JsonItemRef root = ParseOwned(R"({"x":{"k":"two"},"top":"one"})");
    struct Case {
        const char* key;
        int depth;
        std::wstring text;
    };
    // Depth counts levels below the held item: 0 is the item itself, 1 its children, 2 their
    // children. "k" sits inside "x", so it needs depth 2, and a negative depth finds nothing.
    const std::vector<Case> cases = {
        {"top", 0, L""},  {"top", 1, L"one"}, {"k", 1, L""},
        {"k", 2, L"two"}, {"k", -1, L""},     {"k", kJsonUnlimitedDepth, L"two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " at depth " + std::to_string(c.depth));
        EXPECT_EQ(JsonGetStringEx(root, c.key, c.depth), c.text);
        EXPECT_EQ(JsonGetStringAEx(root, c.key, c.depth), WideToUtf8A(c.text));
    }
}

TEST(JsonReadHelpersTest, SiblingsAreSearchedOnlyWhenAsked)
{
    // The short and the Ex names do not pair up: JsonGetString and JsonGetStringAEx also search
    // the siblings that follow the held item, while JsonGetStringA and JsonGetStringEx stay inside
    // its subtree. Callers holding a root see no difference, as a root has no siblings.
    const JsonItemRef root = ParseOwned(R"({"a":{"x":"in a"},"b":"2","c":{"x":"in c"}})");
    const JsonItemRef a = Member(root, "a");
    // The held item itself is matched first.
    EXPECT_EQ(JsonFindItem(a, "a", false, 0), a.Get());
    // With siblings: everything after "a" at its level and below.
    EXPECT_EQ(JsonGetString(a, "b"), L"2");
    // Siblings share level 0 with the held item, so "b" is found at depth 0, while "x" lies one
    // level down and needs depth 1.
    EXPECT_EQ(JsonGetStringAEx(a, "b", 0), "2");
    EXPECT_EQ(JsonGetStringAEx(a, "x", 0), "");
    EXPECT_EQ(JsonGetStringAEx(a, "x", 1), "in a");
    // Without siblings: only "a" and its subtree.
    EXPECT_EQ(JsonGetStringA(a, "b"), "");
    EXPECT_EQ(JsonGetStringEx(a, "b", kJsonUnlimitedDepth), L"");
    const JsonItemRef b = Member(root, "b");
    // The search goes forward only: from "b" it reaches "c" and never returns to the "x" in "a".
    EXPECT_EQ(JsonGetString(b, "x"), L"in c");
    EXPECT_EQ(JsonGetStringA(b, "x"), "");
}

TEST(JsonReadHelpersTest, FirstChildrenChainReachesTheResponseMember)
{
    const JsonItemRef root = ParseOwned(
        R"({"trades_sold_get_response":{"total_results":2,"trades":{"trade":[]}},"extra":{"k":1}})");
    const cJSON* response = JsonFindInFirstChildren(root, "trades_sold_get_response");
    ASSERT_NE(response, nullptr);
    // The walk steps from each item to its first child only. total_results is the first member of
    // the response and is reached; "trades" comes second there and "extra" second under the root,
    // so both are passed by.
    EXPECT_EQ(JsonFindInFirstChildren(root, "total_results"), response->child);
    EXPECT_EQ(JsonFindInFirstChildren(root, "trades"), nullptr);
    EXPECT_EQ(JsonFindInFirstChildren(root, "extra"), nullptr);
    EXPECT_EQ(JsonFindInFirstChildren(JsonItemRef(), "trades"), nullptr);
}

TEST(JsonReadHelpersTest, KeyNameOfTheHeldItem)
{
    const JsonItemRef root = ParseOwned("{\"error_response\":{\"code\":7},\"\xE5\x90\x8D\":1}");
    EXPECT_EQ(JsonItemKeyName(Member(root, "error_response")), L"error_response");
    EXPECT_EQ(JsonItemKeyName(Member(root, "\xE5\x90\x8D")), L"\x540D");
    // A document root has no key, which reads as empty text, just like an empty holder.
    EXPECT_EQ(JsonItemKeyName(root), L"");
    EXPECT_EQ(JsonItemKeyName(JsonItemRef()), L"");
}

TEST(JsonReadHelpersTest, PrintIsBase64OfTheFormattedItemAlone)
{
    const JsonItemRef root = ParseOwned(R"({"a":{"x":1,"s":"\u4e2d"},"b":[true]})");
    const JsonItemRef a = Member(root, "a");
    const std::wstring printed = JsonItemPrint(a);
    // The Base64 text must be one unbroken line.
    EXPECT_EQ(printed.find_first_of(L"\r\n"), std::wstring::npos);
    // Only the held item, not its sibling "b"; cJSON's indented layout.
    EXPECT_EQ(Base64DecodeToBytes(WideToUtf8A(printed)),
              "{\n\t\"x\":\t1,\n\t\"s\":\t\"\xE4\xB8\xAD\"\n}");
    EXPECT_EQ(JsonItemPrint(JsonItemRef()), L"");
}

TEST(JsonReadHelpersTest, EmptyHolderAndNullKeyGiveNothing)
{
    const JsonItemRef empty;
    const JsonItemRef root = ParseOwned(R"({"k":"v"})");
    // The sibling flag and unlimited depth are the widest search there is, and it still has to
    // stop at a null item or key.
    EXPECT_EQ(JsonFindItem(empty, "k", true, kJsonUnlimitedDepth), nullptr);
    EXPECT_EQ(JsonFindItem(root, nullptr, true, kJsonUnlimitedDepth), nullptr);
    EXPECT_EQ(JsonFindInFirstChildren(root, nullptr), nullptr);
    EXPECT_EQ(JsonGetString(empty, "k"), L"");
    EXPECT_EQ(JsonGetStringA(empty, "k"), "");
    EXPECT_EQ(JsonGetStringEx(empty, "k", 5), L"");
    EXPECT_EQ(JsonGetStringAEx(empty, "k", 5), "");
}

TEST(JsonReadHelpersTest, HolderOwnershipAndMoves)
{
    JsonItemRef owner = ParseOwned(R"({"k":"v"})");
    cJSON* document = owner.Get();
    JsonItemRef moved(std::move(owner));
    // The source of a move must be left empty, or both holders would delete the same document.
    EXPECT_EQ(owner.Get(), nullptr);
    EXPECT_EQ(moved.Get(), document);
    EXPECT_TRUE(moved.Owns());
    moved.Release();
    EXPECT_EQ(moved.Get(), nullptr);
    // A second Release finds nothing left to delete and must do no harm.
    moved.Release();

    JsonItemRef other = ParseOwned("[1]");
    other = ParseOwned("[2]");
    EXPECT_EQ(JsonItemToStringA(other.Get()->child), "2");
}

TEST(JsonReadHelpersTest, LongSiblingChainsAreSearchedAndFreed)
{
    // Siblings form a linked list, so code that recursed once per sibling would need 200000 stack
    // frames here, both when searching and when freeing.
    constexpr int kElements = 200000;
    std::string text = R"({"answer":{"list":[)";
    for (int i = 0; i < kElements; ++i)
        text += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + "}";
    text += R"(]},"last":"end"})";
    JsonItemRef root = ParseOwned(text);
    ASSERT_NE(root.Get(), nullptr);
    // In document order "last" comes after the whole list, so the search passes all the elements
    // first.
    EXPECT_EQ(JsonGetString(root, "last"), L"end");
    EXPECT_EQ(JsonGetString(root, "missing"), L"");
    // "last" is a sibling of the held "answer", which JsonGetStringA does not look at.
    EXPECT_EQ(JsonGetStringA(JsonItemRef(root.Get()->child, false), "last"), "");
    root.Release();
}

TEST(JsonReadHelpersTest, NestingIsBoundedByTheParser)
{
    // The parser refuses nesting beyond its limit, which bounds the recursion
    // of the library's delete and printer; within it the search still works.
    EXPECT_EQ(cJSON_Parse(std::string(100000, '[').c_str()), nullptr);
    std::string deep;
    // There are 900 objects around the innermost one, 901 in all, which stays below cJSON's
    // default nesting limit of 1000.
    constexpr int kLevels = 900;
    for (int i = 0; i < kLevels; ++i)
        deep += "{\"n\":";
    deep += "{\"k\":\"bottom\"}" + std::string(kLevels, '}');
    const JsonItemRef root = ParseOwned(deep);
    ASSERT_NE(root.Get(), nullptr);
    EXPECT_EQ(JsonGetString(root, "k"), L"bottom");
    // The first "n" is at depth 1 and the 900th at depth 900, so "k" is at depth 901: a limit of
    // kLevels just misses it and one more finds it.
    EXPECT_EQ(JsonGetStringEx(root, "k", kLevels), L"");
    EXPECT_EQ(JsonGetStringEx(root, "k", kLevels + 1), L"bottom");
}

TEST(JsonReadHelpersTest, MangledAnswersNeverCrash)
{
    const std::string sample =
        R"({"trade_fullinfo_get_response":{"trade":{"tid":123456789012,"title":"\u4e2d","price":"3.50",)"
        R"("orders":{"order":[{"oid":1,"num":2,"ok":true},{"oid":2,"refund":null}]}}}})";
    daxtest::ForEachMangledCopy(
        sample, "{}[]\",:\\0e-.tn \x80\xFF", 3000, 12345, [](const std::string& text) {
            // A mangled copy may fail to parse, so the calls below also run on an empty holder.
            // Their results are ignored, since the test asks only that they return.
            JsonItemRef root = ParseOwned(text);
            JsonGetString(root, "title");
            JsonGetStringAEx(root, "oid", 3);
            JsonItemKeyName(JsonItemRef(JsonFindInFirstChildren(root, "trade"), false));
        });
}
