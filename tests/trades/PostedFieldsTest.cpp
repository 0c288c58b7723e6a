/*
 * Tests how one named value is read from a tab-separated form body and how a buyer chat is opened
 * from such a body. A table of bodies fixes the parsing rules, a recording callback shows when the
 * chat opens, and mangled copies of a sample try the same calls on broken text.
 */
#include "trades/PostedFields.h"

#include "common/TextConversion.h"
#include "tests/support/MangledInput.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A missing field and an empty one both give an empty string, so callers cannot tell them apart.
// The value starts after the first equals sign, which is why tid=a=b gives a=b.
TEST(PostedFields, TheLastPieceOfTheNameWins)
{
    struct Case {
        const char* note;
        std::wstring body;
        std::wstring tid;
    };
    const Case cases[] = {
        {"one field among others", L"seller_nick=小店\ttid=3021\t", L"3021"},
        {"two tid pieces", L"tid=1\tseller_nick=x\ttid=2\t", L"2"},
        {"an empty last piece wins too", L"tid=1\ttid=\t", L""},
        {"none", L"seller_nick=小店\t", L""},
        {"an empty body", L"", L""},
        {"the name must open the piece", L"xtid=5\t tid=6\t", L""},
        {"case matters", L"TID=7\t", L""},
        {"an equals sign in the value", L"tid=a=b\t", L"a=b"},
        {"quotes keep a tab inside", L"tid=\"a\tb\"\t", L"a\tb"},
        {"a lone quote runs to the end", L"tid=\"30\t21", L"30\t21"},
        {"no trailing tab", L"tid=99", L"99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(PostedFieldValue(c.body, L"tid"), c.tid);
    }
}

TEST(PostedFields, ChatFormOpensOnlyWithABuyer)
{
    std::vector<std::wstring> opened;
    // Records each opening as seller|buyer. A missing seller is passed on as empty, giving "|b",
    // while an empty buyer prevents the call.
    auto open = [&](const std::wstring& seller, const std::wstring& buyer) {
        opened.push_back(seller + L"|" + buyer);
    };
    EXPECT_TRUE(OpenBuyerChatFromForm(L"seller_nick=小店\tbuyer_nick=AAopen1\t", open));
    EXPECT_TRUE(OpenBuyerChatFromForm(L"buyer_nick=a\tbuyer_nick=b\t", open));
    EXPECT_FALSE(OpenBuyerChatFromForm(L"seller_nick=小店\tbuyer_nick=\t", open));
    EXPECT_FALSE(OpenBuyerChatFromForm(L"", open));
    EXPECT_EQ(opened, (std::vector<std::wstring>{L"小店|AAopen1", L"|b"}));
}

TEST(PostedFields, MangledBodiesNeverCrashAndGiveAPieceOfTheBody)
{
    const std::string sample = "seller_nick=\"小店\"\ttid=30\"21\ttid=\"3022\"\tbuyer_nick=AA\t";
    daxtest::ForEachMangledCopy(sample, "\t\"=tid", 400, 20231115u, [](const std::string& text) {
        const std::wstring body = Utf8ToWide(text);
        const std::wstring tid = PostedFieldValue(body, L"tid");
        // The value is a piece of the body with quotes at most removed, so it can never be longer.
        EXPECT_LE(tid.size(), body.size()) << text;
        // The result depends on the mangling and is ignored; only getting through matters.
        OpenBuyerChatFromForm(body, [](const std::wstring&, const std::wstring&) {});
    });
}

} // namespace
