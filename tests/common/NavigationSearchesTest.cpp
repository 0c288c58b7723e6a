/*
 * Checks the tables that map a navigation link's command id to a filled search, for trades,
 * refunds and print jobs. Each test passes an id and the same context, then compares the fields
 * belonging to that link and the ones taken from the context. An id outside a table must give no
 * search. Links limited by date depend on the current day, so the fixture holds the clock just
 * after midnight while a test runs.
 */
#include "common/NavigationSearches.h"

#include "common/TimeTexts.h"

#include <ctime>
#include <gtest/gtest.h>

namespace {

// Five seconds after midnight on 2026-03-01 in the local time zone.
std::chrono::system_clock::time_point JustAfterMidnight()
{
    // tm_year counts from 1900 and tm_mon from 0, so 2 is March. Hour and minute stay zero from
    // the initialisation. With tm_isdst at -1, mktime works out daylight saving itself, and as it
    // reads the fields as local time the date holds in whatever zone the tests run.
    std::tm fields{};
    fields.tm_year = 2026 - 1900;
    fields.tm_mon = 2;
    fields.tm_mday = 1;
    fields.tm_sec = 5;
    fields.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

// The clock stands just after midnight for one test.
class NavigationSearchesTest : public ::testing::Test {
protected:
    NavigationSearchesTest() { SetClock(&JustAfterMidnight); }
    // Runs even when an ASSERT leaves the test early, so the fixed clock does not leak into later
    // tests.
    ~NavigationSearchesTest() override { SetClock(nullptr); }
};

NavigationContext Context()
{
    NavigationContext context;
    context.shops = L"'a','b'";
    // An unusual size, so a search that used a number of its own instead of the context's would
    // show.
    context.pageSize = 321;
    context.showHidden = 1;
    return context;
}

TEST_F(NavigationSearchesTest, TradeLinksSearchTheirStatusRefundAndTimeColumn)
{
    struct Case {
        unsigned cmdid;
        int kind, status, refund, timeColumn;
        const wchar_t* timeFrom;
        const wchar_t* condition;
    };
    // Ids 21 and 22 put the id into the low bits of the kind under 0xF0000000: 21 is 0x15, giving
    // 0xF0000015. These two also carry a condition. In row 9, three days before 1 March 2026 is 26
    // February, as that year has no leap day.
    const Case cases[] = {
        {1, 0, 2, 2, 2, L"", L""},
        {5, 5, 2, 2, 2, L"", L""},
        {6, 0, 2, 1, 2, L"", L""},
        {7, 0, 4, 0, 6, L"", L""},
        // Just after midnight the new day counts; three days back crosses February.
        {8, 0, 4, 0, 6, L"2026-03-01", L""},
        {9, 0, 4, 0, 6, L"2026-02-26", L""},
        {10, 0, 4, 1, 3, L"", L""},
        {11, 0, 9, 0, 1, L"", L""},
        {18, 0, 11, 0, 1, L"", L""},
        {19, 0, 10, 0, 1, L"", L""},
        {20, 0, 14, 0, 1, L"", L""},
        {21, static_cast<int>(0xF0000015u), 0, 1, 2, L"", L"a.refund_status<>'SUCCESS'"},
        {22, static_cast<int>(0xF0000016u), 6, 2, 2, L"", L"b.seller_rate=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdid);
        const auto param = TradeNavigationSearch(c.cmdid, Context());
        // The dereferences below need a value; a failure here ends the test with the remaining
        // rows unchecked.
        ASSERT_TRUE(param.has_value());
        EXPECT_EQ(param->kind, c.kind);
        EXPECT_EQ(param->status, c.status);
        EXPECT_EQ(param->refund, c.refund);
        EXPECT_EQ(param->timeColumn, c.timeColumn);
        EXPECT_EQ(param->timeFrom, c.timeFrom);
        EXPECT_EQ(param->condition, c.condition);
        // Shared by every link.
        EXPECT_EQ(param->view, 0);
        EXPECT_EQ(param->shops, L"'a','b'");
        EXPECT_EQ(param->pageNo, 1);
        EXPECT_EQ(param->pageSize, 321);
        EXPECT_EQ(param->showHidden, 1);
        EXPECT_EQ(param->flag, 0);
        EXPECT_EQ(param->sortOrder, 0);
        EXPECT_TRUE(param->timeTo.empty());
        EXPECT_TRUE(param->states.empty());
    }
    // 23 is the first refund link, so it must be unknown to the trade search.
    for (unsigned unknown : {0u, 23u, 100u})
        EXPECT_FALSE(TradeNavigationSearch(unknown, Context()).has_value()) << unknown;
}

TEST_F(NavigationSearchesTest, RefundLinksCarryTheirIdInTheKindAndTheirCondition)
{
    const auto first = RefundNavigationSearch(23, Context());
    ASSERT_TRUE(first.has_value());
    // 23 is 0x17 and, further down, 28 is 0x1C. The comparison is done unsigned because the top
    // bit makes the stored int negative.
    EXPECT_EQ(static_cast<unsigned>(first->kind), 0xF0000017u);
    EXPECT_EQ(first->condition, L"a.refund_status='WAIT_SELLER_AGREE'");
    EXPECT_EQ(first->timeColumn, 2);
    EXPECT_EQ(first->status, 0);
    EXPECT_EQ(first->refund, 0);
    EXPECT_EQ(first->showHidden, 1);
    const auto last = RefundNavigationSearch(28, Context());
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(static_cast<unsigned>(last->kind), 0xF000001Cu);
    EXPECT_EQ(last->condition, L"a.refund_status='SUCCESS'");
    // 22 and 29 lie just outside the refund range, while 1 is an id that the trade and print
    // searches do accept.
    for (unsigned unknown : {1u, 22u, 29u})
        EXPECT_FALSE(RefundNavigationSearch(unknown, Context()).has_value()) << unknown;
}

TEST_F(NavigationSearchesTest, PrintLinksSearchTheirPrintStateAndTimeColumn)
{
    struct Case {
        unsigned cmdid;
        int kind, status, printState, refund, timeColumn;
        const wchar_t* timeFrom;
    };
    // Print ids are numbered apart from trade ids: the dated links are 13 and 14 here but 8 and 9
    // for trades, so an id means nothing without knowing which search it is for.
    const Case cases[] = {
        {1, 0, 2, 9, 2, 2, L""},
        {3, 3, 2, 9, 2, 2, L""},
        {6, 0, 2, 10, 0, 2, L""},
        {7, 0, 2, 1, 0, 4, L""},
        {8, 0, 2, 3, 0, 5, L""},
        {9, 0, 2, 5, 0, 2, L""},
        {10, 0, 2, 0, 1, 2, L""},
        {11, 0, 2, 10, 1, 2, L""},
        {12, 0, 4, 10, 0, 6, L""},
        {13, 0, 4, 10, 0, 6, L"2026-03-01"},
        {14, 0, 4, 10, 0, 6, L"2026-02-26"},
        {15, 0, 4, 0, 1, 3, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdid);
        const auto param = PrintExpressNavigationSearch(c.cmdid, Context());
        ASSERT_TRUE(param.has_value());
        EXPECT_EQ(param->kind, c.kind);
        EXPECT_EQ(param->status, c.status);
        EXPECT_EQ(param->printState, c.printState);
        EXPECT_EQ(param->refund, c.refund);
        EXPECT_EQ(param->timeColumn, c.timeColumn);
        EXPECT_EQ(param->timeFrom, c.timeFrom);
        EXPECT_EQ(param->shops, L"'a','b'");
        EXPECT_EQ(param->pageSize, 321);
        EXPECT_EQ(param->pageNo, 1);
        // No print link in the table adds a condition; printState and the other fields do the
        // narrowing.
        EXPECT_TRUE(param->condition.empty());
    }
    // 16 is the first id past the last row of the table.
    for (unsigned unknown : {0u, 16u})
        EXPECT_FALSE(PrintExpressNavigationSearch(unknown, Context()).has_value()) << unknown;
}

} // namespace
