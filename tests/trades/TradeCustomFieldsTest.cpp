/*
 * Checks how a menu choice and a typed text become the assignment part of an SQL update and a
 * title. Choices 257 to 259 map to custom1 to custom3, and an apostrophe in the text is doubled so
 * that it stays inside the quoted literal.
 */
#include "trades/TradeCustomFields.h"

#include <gtest/gtest.h>

namespace {

TEST(TradeCustomFields, EachChoiceSetsItsFieldAndApostrophesAreKept)
{
    struct Case {
        int choice;
        std::wstring text;
        std::wstring assignment;
        std::wstring title;
    } cases[] = {
        {257, L"急单", L"custom1='急单'", L"批量修改订单自定义1内容"},
        {258, L"", L"custom2=''", L"批量修改订单自定义2内容"},
        {259, L"O'Neil's '", L"custom3='O''Neil''s '''", L"批量修改订单自定义3内容"},
        {259, L"x'); drop table trade;--", L"custom3='x''); drop table trade;--'",
         L"批量修改订单自定义3内容"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        EXPECT_TRUE(IsTradeCustomFieldChoice(c.choice));
        const auto update = BuildTradeCustomFieldUpdate(c.choice, c.text);
        // The later checks dereference the result, so a missing one has to end the test here.
        ASSERT_TRUE(update);
        EXPECT_EQ(update->assignment, c.assignment);
        EXPECT_EQ(update->title, c.title);
    }
}

TEST(TradeCustomFields, OtherAnswersChooseNothing)
{
    // 256 and 260 lie directly beside the accepted range and catch a bound that is off by one.
    for (int choice : {0, 2, 256, 260, -1}) {
        SCOPED_TRACE(choice);
        EXPECT_FALSE(IsTradeCustomFieldChoice(choice));
        EXPECT_FALSE(BuildTradeCustomFieldUpdate(choice, L"a"));
    }
}

} // namespace
