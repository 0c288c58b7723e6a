// The package list ordered by batch creation picks the page's keys from the
// batches in time order and from the packages without a batch; the former
// statement, the left join sorting every package, must list the same
// packages in the same order, page by page.

#include "packages/PackageListQueries.h"
#include "tests/db/StatementResults.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/packages/EveryPackageFirstStatement.h"
#include "tests/packages/PackageListFixture.h"

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<int>;

constexpr wchar_t kListFrom[] =
    L" from packageinfo a left outer join batchpackage b on a.batch_id=b.id where a.dbflag=0";

// Batches created two at a time, one of them deleted, and eight more of one
// time, most printed or shipped at one time; packages spread over
// them out of id order, some removed, some without a batch (id 0) or with a
// batch row that does not exist.
class PackageListPageKeysTest : public daxtest::TradeDBTest {
protected:
    void SetUp() override
    {
        daxtest::TradeDBTest::SetUp();
        std::vector<std::wstring> batches;
        // i / 2 dates batches 0 and 1 to the first of March, 2 and 3 to the second, 4 and 5 to the
        // third, so equal creation times occur and the id must decide their order. Batches 0 and 3
        // get no print time, and batch 4 is deleted.
        for (int i = 0; i < 6; ++i)
            batches.push_back(std::to_wstring(daxtest::StoreListBatch(
                m_db, {{L"name", L"批次 " + std::to_wstring(i)},
                       {L"created", L"2024-03-0" + std::to_wstring(1 + i / 2) + L" 10:00:00"},
                       {L"express_print_time", i % 3 ? L"2024-03-05 09:00:00" : L""},
                       {L"dbflag", i == 4 ? L"1" : L"0"}})));
        // The ids of these eight are not kept, so no package refers to them. They bring the
        // batches created at 2024-03-02 10:00:00 to ten, more than three pages of the batch test
        // hold, so ties run across page borders.
        for (int i = 0; i < 8; ++i)
            daxtest::StoreListBatch(m_db, {{L"name", L"批次 " + std::to_wstring(6 + i)},
                                           {L"created", L"2024-03-02 10:00:00"},
                                           {L"consign_time", i % 2 ? L"2024-03-06" : L""}});
        for (int i = 0; i < 45; ++i) {
            // 7 and 9 share no factor, so a run of nine packages visits each slot once: 0, 7, 5,
            // 3, 1, 8, 6, 4, 2. Over 45 packages each slot gets five, hence five with batch id 0
            // and ten with the absent 999.
            const int slot = (i * 7) % 9;
            const std::wstring batch = slot < 6    ? batches[slot]
                                       : slot == 6 ? std::wstring(L"0")
                                                   : std::wstring(L"999");
            daxtest::StoreListPackage(m_db, {{L"batch_id", batch},
                                             {L"packagecode", L"P" + std::to_wstring(i)},
                                             {L"dbflag", i % 11 == 0 ? L"1" : L"0"},
                                             {L"is_consign", i % 3 == 0 ? L"1" : L"0"},
                                             {L"receiver_state", i % 2 ? L"浙江省" : L"广东省"}});
        }
    }

    Ids IdsOf(const std::wstring& statement) { return daxtest::FirstColumnIds(m_db, statement); }
};

} // namespace

TEST_F(PackageListPageKeysTest, PagesListThePackagesOfTheFormerStatementInItsOrder)
{
    const struct {
        const char* note;
        void (*change)(PackageSearchParam&);
    } searches[] = {
        {"everything", [](PackageSearchParam&) {}},
        {"shipped", [](PackageSearchParam& s) { s.consignState = 1; }},
        {"one province", [](PackageSearchParam& s) { s.receiverStates = L"'浙江省'"; }},
        {"batches of two days",
         [](PackageSearchParam& s) {
             s.timeFrom = L"2024-03-02 00:00:00";
             s.timeTo = L"2024-03-03 23:59:59";
         }},
    };
    int compared = 0;
    // Forty live packages at six a page fill six pages and part of a seventh, so page 8 is empty
    // even without a condition, and the narrower searches run out before page 5. Empty pages must
    // agree too.
    for (const auto& search : searches)
        for (int sortOrder : {0, 1})
            for (int pageNo : {1, 2, 5, 6, 8}) {
                PackageSearchParam param;
                search.change(param);
                param.timeColumn = 1;
                param.sortOrder = sortOrder;
                param.pageNo = pageNo;
                param.pageSize = 6;
                const std::wstring statement = BuildPackageListStatement(param);
                SCOPED_TRACE(testing::Message()
                             << search.note << ", order " << sortOrder << ", page " << pageNo);
                ASSERT_NE(statement.find(kListFrom), std::wstring::npos);
                const Ids listed = IdsOf(statement);
                // The comparison statement is derived from the one under test, so both sides
                // answer the same search. Comparing the vectors checks order as well as content.
                EXPECT_EQ(listed, IdsOf(daxtest::EveryPackageFirstStatement(statement)));
                compared += !listed.empty();
            }
    // Two empty lists are equal, so counting the pages with rows keeps the test from passing on
    // nothing. The stored rows give 20: eight without a condition and four for each other search.
    EXPECT_GT(compared, 15) << "most pages have rows";
}

TEST_F(PackageListPageKeysTest, OrderedByBatchCreationOnlyThePageIsSorted)
{
    for (int sortOrder : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "order " << sortOrder);
        PackageSearchParam search;
        search.timeColumn = 1;
        search.sortOrder = sortOrder;
        search.pageSize = 100;
        const std::string details = daxtest::QueryPlanOf(m_db, BuildPackageListStatement(search));
        // The one sort is the outer select's, over the page keys.
        const size_t sort = details.find("USE TEMP B-TREE FOR ORDER BY");
        // The second search starts one past the first hit, so a plan with a further sort, such as
        // one over the packages, fails.
        EXPECT_EQ(details.find("USE TEMP B-TREE FOR ORDER BY", sort + 1), std::string::npos)
            << details;
        // A covering index holds all the columns this step needs, so the batches come in creation
        // order without their table rows being read.
        EXPECT_NE(details.find("SCAN b USING COVERING INDEX index_batchpackage_created"),
                  std::string::npos)
            << details;
    }
}

TEST_F(PackageListPageKeysTest, BatchPagesListTheBatchesOfTheFormerStatementInItsOrder)
{
    int compared = 0;
    for (int timeColumn : {1, 4, 6})
        for (int sortOrder : {0, 1})
            for (bool bounded : {false, true})
                for (int pageNo : {1, 2, 4, 6}) {
                    PackageSearchParam param;
                    param.timeColumn = timeColumn;
                    param.sortOrder = sortOrder;
                    // Bounds compare as text: 2024-03-02 10:00:00 is greater than the bare date,
                    // while the first of March and an empty time are smaller and drop out.
                    if (bounded)
                        param.timeFrom = L"2024-03-02";
                    param.pageNo = pageNo;
                    param.pageSize = 3;
                    const std::wstring statement = BuildBatchListStatement(param);
                    SCOPED_TRACE(testing::Message()
                                 << "time " << timeColumn << ", order " << sortOrder
                                 << (bounded ? ", bounded" : "") << ", page " << pageNo);
                    const Ids listed = IdsOf(statement);
                    EXPECT_EQ(listed, IdsOf(daxtest::EveryBatchFirstStatement(statement)));
                    compared += !listed.empty();
                }
    // SetUp leaves thirteen live batches. At three a page, pages 1, 2 and 4 have rows and page 6
    // has none, which gives 18 filled pages without a bound; the bounded searches add 12.
    EXPECT_GT(compared, 25) << "most pages have rows";
}
