/*
 * Checks that the gift list gets its page order straight from an index and still returns the rows
 * a full sort would give. The test fills a database with parcels, builds the list statement for 24
 * combinations of time, direction, status and page, and runs it twice, once as built and once with
 * indexes forbidden.
 */
#include "db/GiftDB.h"
#include "goods/GiftReportQuery.h"
#include "tests/db/StatementResults.h"
#include "tests/db/TradeDBTestSupport.h"

#include <gtest/gtest.h>

namespace {

class GiftListPageOrderTest : public daxtest::TradeDBTest {
protected:
    void SetUp() override
    {
        TradeDBTest::SetUp();
        ASSERT_EQ(m_gift.Open(L"tbgift", 102), 1);
    }

    CGiftDB m_gift;
};

} // namespace

// Read in the order of a time index, the gift list lists the parcels the
// statement sorting every match lists, page by page: parcels inserted out of
// time order, three of each time.
TEST_F(GiftListPageOrderTest, PagesInIndexOrderAreThoseOfTheStatementSortingEveryMatch)
{
    for (int i = 0; i < 30; ++i) {
        // 7 and 30 share no factor, so the 30 values of i reach every slot once: 0, 7, 14, 21, 28,
        // 5 and so on. Slots 0 to 2 share the created day 10, which leaves ties for the id to
        // settle.
        const int slot = (i * 7) % 30;
        GiftPackageRow parcel;
        parcel.tids = L"T" + std::to_wstring(i);
        parcel.consign_status = i % 4 ? L"SUCCESSED" : L"FAILED";
        parcel.created = L"2026-01-" + std::to_wstring(10 + slot / 3) + L" 08:00:00";
        parcel.dbcreated = L"2026-02-" + std::to_wstring(10 + slot % 10) + L" 09:00:00";
        ASSERT_GT(m_gift.InsertGiftPackage(L"", parcel), 0);
    }
    int compared = 0;
    for (int timeBasis : {1, 2})
        for (int sort : {GiftSortOrder::Descending, GiftSortOrder::Ascending})
            for (int status : {GiftConsignFilter::Any, GiftConsignFilter::Failed})
                for (int page : {1, 2, 5}) {
                    GiftSearchParam search;
                    search.timeBasis = timeBasis;
                    search.sort = sort;
                    search.consignStatus = status;
                    search.page = page;
                    search.pageSize = 4;
                    const std::wstring statement = BuildGiftListStatement(search);
                    SCOPED_TRACE(testing::Message() << "time " << timeBasis << ", sort " << sort
                                                    << ", status " << status << ", page " << page);
                    // SQLite names a separate sorting step "USE TEMP B-TREE" in its plan; without
                    // that phrase the rows already arrive in order.
                    const std::string plan = daxtest::QueryPlanOf(m_gift, statement);
                    EXPECT_EQ(plan.find("USE TEMP B-TREE"), std::string::npos) << plan;
                    std::wstring sorted = statement;
                    const std::wstring from = L" from package where";
                    // "not indexed" keeps SQLite from using an index. If the statement no longer
                    // contained the searched words, replace would throw and the test would fail
                    // instead of comparing a statement with itself.
                    sorted.replace(sorted.find(from), from.size(),
                                   L" from package not indexed where");
                    const std::vector<int> listed = daxtest::FirstColumnIds(m_gift, statement);
                    EXPECT_EQ(listed, daxtest::FirstColumnIds(m_gift, sorted));
                    // Eight parcels are FAILED, so page 5 of size 4 is empty for them. That leaves
                    // 20 of the 24 combinations with rows.
                    compared += !listed.empty();
                }
    EXPECT_GT(compared, 12) << "most pages have rows";
}
