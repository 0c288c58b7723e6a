/*
 * Compares JsonKeyIndex, which prepares lookups over an object for a given depth, with
 * JsonFindItem, which walks the tree for each key. For the same key and depth both must return the
 * very same item, or null, and the texts read through the index must match those of the plain
 * readers. The index is built over items the parsed root owns, so the root stays alive throughout
 * each test.
 */
#include "common/JsonKeyIndex.h"

#include "common/JsonReadHelpers.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Every lookup through the index finds what the walk of JsonFindItem finds.
TEST(JsonKeyIndexTest, FindsWhatTheWalkFinds)
{
    const JsonItemRef root(cJSON_Parse(R"({"o":{"a":1,"n":{"b":"inner","a":"deep"},"b":"outer",
        "list":[{"c":3},{"c":4}],"e":null,"d":"last"},"after":{"a":"sibling"}})"),
                           true);
    ASSERT_NE(root.Get(), nullptr);
    // Borrowed from the root, hence the false: the root frees the whole tree, and a second owner
    // would free this part twice.
    const JsonItemRef object(cJSON_GetObjectItem(root.Get(), "o"), false);
    const char* keys[] = {"a", "b", "c", "d", "e", "n", "list", "o", "after", "missing"};
    for (int depth : {0, 1, 2, 3, kJsonUnlimitedDepth}) {
        const JsonKeyIndex index(object, depth);
        for (const char* key : keys) {
            SCOPED_TRACE(std::string(key) + " at depth " + std::to_string(depth));
            // Compares pointers, so finding an equal value at another place would fail. The key
            // "b" exists at two levels for this reason.
            EXPECT_EQ(index.Find(key), JsonFindItem(object, key, false, depth));
        }
    }
    const JsonKeyIndex index(object, kJsonUnlimitedDepth);
    EXPECT_EQ(index.Text("b"), L"inner") << "document order: the nested member comes first";
    EXPECT_EQ(index.TextA("c"), "3");
    EXPECT_EQ(index.Text("after"), L"") << "siblings are not indexed";
    EXPECT_EQ(index.Find(nullptr), nullptr);
}

TEST(JsonKeyIndexTest, TextsAreTheReadersTexts)
{
    const JsonItemRef root(cJSON_Parse(R"({"s":" \t 张三 \r\n","blank":" \n ","n":12.5,"t":true,
        "z":null,"o":{},"bad":"\u00ff x","tab":"a\tb"})"),
                           true);
    const JsonKeyIndex index(root, 1);
    for (const char* key : {"s", "blank", "n", "t", "z", "o", "bad", "tab", "missing"}) {
        SCOPED_TRACE(key);
        // The readers themselves give the expected text, also for null, an object and a missing
        // key.
        EXPECT_EQ(index.Text(key), JsonItemToString(JsonFindItem(root, key, false, 1)));
        EXPECT_EQ(index.TextA(key), JsonItemToStringA(JsonFindItem(root, key, false, 1)));
    }
    EXPECT_EQ(index.Text("s"), L"张三");
}

TEST(JsonKeyIndexTest, ManyKeysAndAnEmptyHolder)
{
    std::string text = "{";
    for (int i = 0; i < 500; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    const JsonItemRef root(cJSON_Parse((text + "}").c_str()), true);
    const JsonKeyIndex index(root, 1);
    for (int i = 0; i < 500; i += 37)
        EXPECT_EQ(index.TextA(("k" + std::to_string(i)).c_str()), std::to_string(i));
    // An index over no item at all must answer with null.
    EXPECT_EQ(JsonKeyIndex(JsonItemRef(), 5).Find("k1"), nullptr);
}

} // namespace
