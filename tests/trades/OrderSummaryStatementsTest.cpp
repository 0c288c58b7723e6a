/*
 * Compares the SQL text of the summaries character by character, without opening a database. Ids
 * become a quoted key list, a command number picks the caption and grouping column, and a totals
 * statement takes the same keys without grouping.
 */
#include "trades/OrderSummaryStatements.h"

#include <gtest/gtest.h>

namespace {

// Empty keys are dropped before commas are placed, so no gap is left, and an apostrophe is doubled
// as an SQL literal needs. When no key remains the result is an empty string.
TEST(OrderSummaryStatements, KeyListQuotesEveryNonEmptyKey)
{
    EXPECT_EQ(BuildSummaryKeyList({}), L"");
    EXPECT_EQ(BuildSummaryKeyList({L"", L""}), L"");
    EXPECT_EQ(BuildSummaryKeyList({L"1", L"", L"O'2", L"3"}), L"'1','O''2','3'");
}

// Commands 32920 to 32923 each group by another column. 32924, just past them, must give an empty
// statement and not some default grouping.
TEST(OrderSummaryStatements, GroupedStatementsOfTheFourCommands)
{
    // Stops before the closing bracket so that each case can add it with its own group by.
    const std::wstring sums =
        L"sum(num),CAST(price AS REAL), count(oid), sum(CAST(payment AS REAL)), "
        L"sum(CAST(discount_fee AS REAL)), sum(CAST(adjust_fee AS REAL)) from tradeorder where "
        L"oid in ('1','2'";
    struct Case {
        int command;
        std::wstring statement;
    } cases[] = {
        {32920, L"select title,num_iid," + sums + L") group by num_iid;"},
        {32921, L"select title,outer_iid," + sums + L") group by outer_iid;"},
        {32922, L"select (sku_properties_name || '-' || title) as caption ,sku_id," + sums +
                    L") group by sku_id;"},
        {32923, L"select (sku_properties_name || '-' || title) as caption ,outer_sku_id," + sums +
                    L") group by outer_sku_id;"},
        {32924, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(BuildOrderSummaryStatement(c.command, L"'1','2'"), c.statement);
    }
    EXPECT_EQ(BuildOrderSummaryTotalsStatement(L"'1','2'"),
              L"select sum(num),count(oid),sum(CAST(payment AS REAL)),sum(CAST(discount_fee AS "
              L"REAL)),sum(CAST(adjust_fee AS REAL)) from tradeorder where oid in ('1','2');");
}

// Trade commands have their own range, 32916 to 32919, and select by tid instead of oid. Both
// neighbours give an empty text, even 32920, which is valid for the sub-order builder.
TEST(OrderSummaryStatements, TradeSummariesGroupTheSubOrdersOfTheTickedTrades)
{
    const std::wstring sums =
        L"sum(num),CAST(price AS REAL), count(oid), sum(CAST(payment AS REAL)), "
        L"sum(CAST(discount_fee AS REAL)), sum(CAST(adjust_fee AS REAL)) from tradeorder where "
        L"tid in ('T''1','2'";
    struct Case {
        int command;
        std::wstring statement;
    } cases[] = {
        {32916, L"select title,num_iid," + sums + L") group by num_iid;"},
        {32917, L"select title,outer_iid," + sums + L") group by outer_iid;"},
        {32918, L"select (sku_properties_name || '-' || title) as caption ,sku_id," + sums +
                    L") group by sku_id;"},
        {32919, L"select (sku_properties_name || '-' || title) as caption ,outer_sku_id," + sums +
                    L") group by outer_sku_id;"},
        {32915, L""},
        {32920, L""},
    };
    // Joins key building and statement: T'1 becomes 'T''1' and the empty key vanishes.
    const std::wstring keys = BuildSummaryKeyList({L"T'1", L"", L"2"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(BuildTradeSummaryStatement(c.command, keys), c.statement);
    }
    EXPECT_EQ(BuildTradeSummaryTotalsStatement(keys),
              L"select sum(num),count(oid),sum(CAST(payment AS REAL)),sum(CAST(discount_fee AS "
              L"REAL)),sum(CAST(adjust_fee AS REAL)) from tradeorder where tid in ('T''1','2');");
}

} // namespace
