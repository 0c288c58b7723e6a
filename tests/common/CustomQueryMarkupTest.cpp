/*
 * Checks the markup built for a list of custom queries: a header with an add link, then one image
 * and link per query, tagged with the query's id. Names and tool tips come from stored data, so
 * they must be escaped before they enter the markup.
 */
#include "common/CustomQueryMarkup.h"

#include "common/MarkupParser.h"

#include <cwchar>
#include <gtest/gtest.h>

namespace {

constexpr const wchar_t* kClosing = L"   </StackPanel></StackPanel></Border>";

TEST(CustomQueryMarkupTest, WithoutQueriesOnlyTheHeaderAndItsAddLink)
{
    const std::wstring markup = BuildCustomQueryMarkup({});
    // Position 0 means the markup starts with the border, not merely that it contains one.
    EXPECT_EQ(markup.find(L"<Border Padding='4' BorderThickness='1'"), 0u);
    EXPECT_NE(
        markup.find(L"<Hyperlink Tag='add' ToolTip='添加自定义查询'>添加自定义查询</Hyperlink>"),
        std::wstring::npos);
    EXPECT_EQ(markup.find(L"<Image"), std::wstring::npos);
    EXPECT_EQ(markup.substr(markup.size() - std::wcslen(kClosing)), kClosing);
}

TEST(CustomQueryMarkupTest, EachQueryIsALinkTaggedWithItsIdInOrder)
{
    const std::wstring markup =
        BuildCustomQueryMarkup({{7, L"大客户", L"金额大于100"}, {3, L"b", L""}});
    const std::wstring first = L"<Image Source='12'/><TextBlock Margin='7, 0, 0, 0' "
                               L"VerticalAlignment='Center' FontWeight='Bold'><Hyperlink Tag='7' "
                               L"ToolTip='金额大于100'>大客户</Hyperlink></TextBlock>";
    const size_t at = markup.find(first);
    ASSERT_NE(at, std::wstring::npos);
    EXPECT_GT(markup.find(L"<Hyperlink Tag='3' ToolTip=''>b</Hyperlink>"), at);
    EXPECT_EQ(markup.substr(markup.size() - std::wcslen(kClosing)), kClosing);
}

TEST(CustomQueryMarkupTest, StoredTextsCannotChangeTheMarkup)
{
    const std::wstring markup =
        BuildCustomQueryMarkup({{1, L"a</Hyperlink><Hyperlink Tag='add'>x", L"it's <b>"}});
    // Only the header's own link carries the manager's tag.
    EXPECT_EQ(markup.find(L"Tag='add'"), markup.rfind(L"Tag='add'"));
    // Parsing shows that the quote in the tool tip did not end its attribute early.
    EXPECT_NE(ParseMarkup(markup), nullptr);
}

} // namespace
