/*
 * Checks how ticked rows of a grouped order grid become packages, one per group or one per unit of
 * quantity, and how splitting and merging ticked rows regroups them. A test adds rows to the grid;
 * the fixture's helpers populate it and collect from it, with the shop users and the trade
 * database as further sources. Tests that split or merge populate the grid before the call and
 * again before they read the outline.
 */
#include "trades/GroupOrderPackages.h"

#include "common/AppUserList.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/trades/GroupOrderGridFixture.h"
#include "tests/trades/ListFixtureTrades.h"

#include <gtest/gtest.h>

namespace {

using daxtest::GroupRow;
using Texts = std::vector<std::wstring>;

// A grouped grid over a trade database holding trades T1..T3 with custom texts.
class GroupOrderPackagesTest : public daxtest::TradeDBTest {
protected:
    // The base set-up has to come first, because the inserts below go through m_db. A failed
    // assertion leaves this method early.
    void SetUp() override
    {
        daxtest::TradeDBTest::SetUp();
        for (const wchar_t* tid : {L"T1", L"T2", L"T3"}) {
            TradeRecord trade = daxtest::ListTradeRecord({tid, L"WAIT_SELLER_SEND_GOODS", L""});
            ASSERT_EQ(InsertTrade(m_db, L"", trade), 1);
            const std::wstring t(tid);
            ASSERT_EQ(m_db.ExecDMLWide(L"update trade set custom1='c1" + t + L"',custom2='c2" + t +
                                       L"',custom3='c3" + t + L"' where tid='" + t + L"'"),
                      1);
        }
        // This entry is where a package of the shop 小店 gets its user_id U-100 from.
        m_users.AddAppUser(L"小店", L"U-100", 1, 1, L"");
    }

    CGroupOrderReportRecord& Add(GroupOrderRow row, bool ticked)
    {
        return m_grid.Add(std::move(row), ticked);
    }
    // Populates first, so that the groups reflect rows changed since the last call. The list
    // starts empty, so the returned number of appended packages must equal its size. EXPECT is
    // used because a fatal assertion cannot stand in a function that returns a value.
    CPackageInfoList ByGroup()
    {
        m_grid.Populate();
        CPackageInfoList packages;
        const int appended = CollectPackagesByGroup(m_grid.Core(), Sources(), packages);
        EXPECT_EQ(appended, int(packages.GetCount()));
        return packages;
    }
    CPackageInfoList PerUnit()
    {
        m_grid.Populate();
        CPackageInfoList packages;
        const int appended = CollectPackagesPerUnit(m_grid.Core(), Sources(), packages);
        EXPECT_EQ(appended, int(packages.GetCount()));
        return packages;
    }
    GroupOrderPackageSources Sources() { return {m_users, &m_db}; }

    CAppUserList m_users;
    daxtest::GroupOrderGrid m_grid;
};

// The receiver group decides, not the trade: o3 and o4 both belong to T3 but have different
// receivers, and only the ticked one yields a package.
TEST_F(GroupOrderPackagesTest, OnePackagePerTickedReceiverGroup)
{
    Add(GroupRow(L"o1", L"T1", L"b1", L"甲", L"一号", L"u1"), true);
    Add(GroupRow(L"o2", L"T2", L"b2", L"乙", L"二号", L"u2"), true);
    Add(GroupRow(L"o3", L"T3", L"b3", L"丙", L"三号", L"u3"), true);
    Add(GroupRow(L"o4", L"T3", L"b4", L"丁", L"四号", L"u4"), false); // unticked group
    CPackageInfoList packages = ByGroup();
    ASSERT_EQ(packages.GetCount(), 3u);
    Texts names;
    for (const auto& package : packages)
        names.push_back(package->receiver_name);
    EXPECT_EQ(names, (Texts{L"甲", L"乙", L"丙"}));
}

// Both rows have the same trade and receiver, so they fall into one group. Values of the single
// orders are joined with commas in row order, the quantities add up to 1 + 2 = 3, and the trade is
// counted once.
TEST_F(GroupOrderPackagesTest, TwoOrdersOfOneTradeMakeOnePackage)
{
    GroupOrderRow first = GroupRow(L"o1", L"T1", L"b1", L"甲", L"一号", L"u1", L"小店", 1);
    // Phone and encrypted mobile are set on the first row alone, and the package still carries
    // them.
    first.seller_flag = 1;
    first.receiver_phone = L"0571";
    first.encrypt_receiver_mobile = L"*m";
    GroupOrderRow second = GroupRow(L"o2", L"T1", L"b1", L"甲", L"一号", L"u1", L"小店", 2);
    second.sku_properties_name.clear(); // a further sub-order: no fallback
    Add(std::move(first), true);
    Add(std::move(second), true);
    CPackageInfoList packages = ByGroup();
    ASSERT_EQ(packages.GetCount(), 1u);
    const CPackageInfo& p = packages[0];
    EXPECT_EQ(p.type, 1);
    EXPECT_EQ(p.tid, L"T1");
    EXPECT_EQ(p.tidcount, 1);
    EXPECT_EQ(p.tidex, L"[{\"tid\":\"T1\",\"oids\":[{\"oid\":\"o1\"},{\"oid\":\"o2\"}]}]");
    EXPECT_EQ(p.oidcount, 2);
    EXPECT_EQ(p.oids, L"o1,o2");
    EXPECT_EQ(p.buyer_nick, L"b1");
    EXPECT_EQ(p.seller_nick, L"小店");
    EXPECT_EQ(p.user_id, L"U-100");
    EXPECT_EQ(p.receiver_name, L"甲");
    EXPECT_EQ(p.receiver_phone, L"0571");
    EXPECT_EQ(p.receiver_address, L"一号");
    EXPECT_EQ(p.encrypt_receiver_mobile, L"*m");
    EXPECT_EQ(p.encrypt_buyer_nick, L"u1");
    EXPECT_EQ(p.seller_flags, SellerFlagGroupCaption(1));
    EXPECT_EQ(p.num_iids, L"No1,No2");
    EXPECT_EQ(p.titles, L"宝贝o1,宝贝o2");
    EXPECT_EQ(p.pic_paths, L"po1,po2");
    EXPECT_EQ(p.nums, L"1,2");
    EXPECT_EQ(p.goods_num, 3);
    // The empty second text keeps its place, hence the trailing comma; the n-th entry of each of
    // these lists belongs to the same order.
    EXPECT_EQ(p.sku_property_names, L"颜色:红,");
    EXPECT_EQ(p.outer_iids, L"Oo1,Oo2");
    // Custom texts come once per trade, so the second order does not double them.
    EXPECT_EQ(p.custom1, L"c1T1");
    EXPECT_EQ(p.custom2, L"c2T1");
    EXPECT_EQ(p.custom3, L"c3T1");
    EXPECT_EQ(p.express_facesheet_templateid, -1);
    EXPECT_EQ(p.invoice_facesheet_templateid, -1);
    EXPECT_EQ(p.is_express_print, 0);
    EXPECT_TRUE(p.waybill_code.empty());
}

// The rows are added as T2, T1, T9, and the texts follow that order rather than the order of the
// tids, with no separator: c1T2, then c1T1. T9 is not in the database, so it adds no text, yet it
// still counts towards tidcount.
TEST_F(GroupOrderPackagesTest, TradesOfOneGroupRunTheirCustomTextsTogether)
{
    Add(GroupRow(L"o1", L"T2", L"b1", L"甲", L"一号"), true);
    Add(GroupRow(L"o2", L"T1", L"b1", L"甲", L"一号"), true);
    Add(GroupRow(L"o3", L"T9", L"b1", L"甲", L"一号"), true); // no longer stored
    CPackageInfoList packages = ByGroup();
    ASSERT_EQ(packages.GetCount(), 1u);
    EXPECT_EQ(packages[0].tidcount, 3);
    EXPECT_EQ(packages[0].custom1, L"c1T2c1T1");
    EXPECT_EQ(packages[0].custom3, L"c3T2c3T1");
}

TEST_F(GroupOrderPackagesTest, ATradeDeletedBeforeClosingGivesEmptyCustomTexts)
{
    Add(GroupRow(L"o1", L"T3", L"b1", L"甲", L"一号"), true);
    // Removes the trade after its row is in the grid. The package is still made, only without
    // custom texts.
    ASSERT_EQ(m_db.ExecDMLWide(L"delete from trade where tid='T3'"), 1);
    CPackageInfoList packages = ByGroup();
    ASSERT_EQ(packages.GetCount(), 1u);
    EXPECT_EQ(packages[0].custom1, L"");
    EXPECT_EQ(packages[0].tidcount, 1);
}

// A group's only row without a sku text shows the item meal name instead. In the two-order test
// above, the second row's empty text stays empty.
TEST_F(GroupOrderPackagesTest, ItemMealNameStandsInForAnEmptySkuText)
{
    GroupOrderRow row = GroupRow(L"o1", L"T1", L"b1", L"甲", L"一号");
    row.sku_properties_name.clear();
    Add(std::move(row), true);
    CPackageInfoList packages = ByGroup();
    ASSERT_EQ(packages.GetCount(), 1u);
    EXPECT_EQ(packages[0].sku_property_names, L"套餐o1");
}

// The ticked quantities 2, 1 and 0 make 2 + 1 + 0 = 3 packages; the unticked 5 adds nothing. Each
// package has quantity 1 and one order, and its custom1 stays empty although T1 and T2 have a
// stored one.
TEST_F(GroupOrderPackagesTest, PerUnitPackagesEveryTickedRecordShownOrNot)
{
    Add(GroupRow(L"o1", L"T1", L"b1", L"甲", L"一号", L"u1", L"小店", 2), true);
    Add(GroupRow(L"o2", L"T2", L"b2", L"乙", L"二号", L"u2", L"小店", 1), true);
    Add(GroupRow(L"o3", L"T3", L"b3", L"丙", L"三号", L"u3", L"小店", 0), true); // no package
    Add(GroupRow(L"o4", L"T3", L"b4", L"丁", L"四号", L"u4", L"小店", 5), false);
    CPackageInfoList packages = PerUnit();
    ASSERT_EQ(packages.GetCount(), 3u);
    for (const auto& package : packages) {
        EXPECT_EQ(package->nums, L"1");
        EXPECT_EQ(package->goods_num, 1);
        EXPECT_EQ(package->tidcount, 1);
        EXPECT_EQ(package->oidcount, 1);
        EXPECT_EQ(package->custom1, L"");
    }
    EXPECT_EQ(packages[0].oids, L"o1");
    EXPECT_EQ(packages[1].oids, L"o1");
    EXPECT_EQ(packages[2].tidex, L"[{\"tid\":\"T2\",\"oids\":[{\"oid\":\"o2\"}]}]");

    // Hidden by the keyword filter: per unit still packaged, per group not.
    m_grid.Core().SetFilterText(L"乙");
    EXPECT_EQ(PerUnit().GetCount(), 3u);
    CPackageInfoList groups = ByGroup();
    ASSERT_EQ(groups.GetCount(), 1u);
    EXPECT_EQ(groups[0].receiver_name, L"乙");
}

TEST_F(GroupOrderPackagesTest, LargeQuantityGivesAPackagePerUnit)
{
    Add(GroupRow(L"o1", L"T1", L"b1", L"甲", L"一号", L"u1", L"小店", 600), true);
    EXPECT_EQ(PerUnit().GetCount(), 600u);
}

// An unticked row is present, so the empty results come from the missing tick and not from an
// empty grid. Split reports 0 rows, and merge has an outcome of its own for this.
TEST_F(GroupOrderPackagesTest, NothingTickedNothingCollected)
{
    Add(GroupRow(L"o1", L"T1", L"b1", L"甲", L"一号"), false);
    EXPECT_TRUE(ByGroup().IsEmpty());
    EXPECT_TRUE(PerUnit().IsEmpty());
    EXPECT_EQ(SplitTickedOrders(m_grid.Core()), 0);
    EXPECT_EQ(MergeTickedOrders(m_grid.Core()), MergeOutcome::NothingTicked);
}

TEST_F(GroupOrderPackagesTest, SplitMovesTickedRowsOutOfTheirGroups)
{
    // Group 甲: all three ticked; group 乙: one of three; group 丙: a single row.
    for (const wchar_t* oid : {L"a1", L"a2", L"a3"})
        Add(GroupRow(oid, L"T1", L"b1", L"甲", L"一号", L"u1"), true);
    Add(GroupRow(L"b1", L"T2", L"b2", L"乙", L"二号", L"u2"), false);
    Add(GroupRow(L"b2", L"T2", L"b2", L"乙", L"二号", L"u2"), true);
    Add(GroupRow(L"b3", L"T2", L"b2", L"乙", L"二号", L"u2"), false);
    Add(GroupRow(L"c1", L"T3", L"b3", L"丙", L"三号", L"u3"), true);
    m_grid.Populate();
    // 甲 keeps its first ticked row a1 and gives up a2 and a3; 乙 gives up b2; the single row of 丙
    // has nothing to be split from. That makes 2 + 1 + 0 = 3.
    EXPECT_EQ(SplitTickedOrders(m_grid.Core()), 3);
    m_grid.Populate();
    // A split key ends in the oid, which sorts before the shop's name.
    EXPECT_EQ(m_grid.Outline(), (Texts{L"甲#", L"  a2", L"甲#", L"  a3", L"甲", L"  a1", L"乙#",
                                       L"  b2", L"乙", L"  b1", L"  b3", L"丙", L"  c1"}));
    const std::wstring& heading = m_grid.Core().GetRows()[0].groupCaption;
    EXPECT_TRUE(heading.starts_with(L"<Border>"));
    EXPECT_NE(heading.find(L"a2"), std::wstring::npos) << "a split heading shows its oid";

    // Each split row is a package of its own, carrying the mode.
    CPackageInfoList packages = ByGroup();
    // Five packages from six groups: the group holding b1 and b3 has no ticked row. Type 2 marks a
    // split row, type 1 an ordinary group.
    ASSERT_EQ(packages.GetCount(), 5u);
    Texts oids;
    for (const auto& package : packages)
        oids.push_back(package->oids + L":" + std::to_wstring(package->type));
    EXPECT_EQ(oids, (Texts{L"a2:2", L"a3:2", L"a1:1", L"b2:2", L"c1:1"}));
}

// An empty buyer does not count as a different one, so o1 does not stop the merge, and neither
// does the unticked o4 of buyer b9.
TEST_F(GroupOrderPackagesTest, MergeJoinsOneBuyersTickedRows)
{
    GroupOrderRow emptyBuyer = GroupRow(L"o1", L"T1", L"b1", L"甲", L"一号", L"u1");
    emptyBuyer.buyer_nick.clear(); // an empty buyer cell first
    Add(std::move(emptyBuyer), true);
    Add(GroupRow(L"o2", L"T1", L"b1", L"甲", L"一号", L"u1"), true);
    Add(GroupRow(L"o3", L"T2", L"b1", L"甲", L"二号", L"u1"), true);
    Add(GroupRow(L"o4", L"T3", L"b9", L"戊", L"九号", L"u9"), false);
    m_grid.Populate();
    EXPECT_EQ(MergeTickedOrders(m_grid.Core()), MergeOutcome::Merged);
    m_grid.Populate();
    // o1 and o2 share the identity: one merged group; o3's receiver key
    // differs, so it stays apart under the same merge text.
    EXPECT_EQ(m_grid.Outline(), (Texts{L"甲#", L"  o1", L"  o2", L"甲#", L"  o3", L"戊", L"  o4"}));
    const auto& merged =
        static_cast<const CGroupOrderReportRecord&>(*m_grid.Core().GetRecords()[0]);
    // The merge text lists the three oids, with o1 and o2 run together as one group and o3 after a
    // comma.
    EXPECT_TRUE(merged.Receiver().GetGroupKey().ends_with(L":o1o2,o3"));
    EXPECT_EQ(ByGroup()[0].type, 3);
}

// The buyers a and A differ in case alone and the receivers are the same, so buyers must be
// compared case-sensitively. Both the outline and each record's mode are checked, since a refused
// merge must leave neither changed.
TEST_F(GroupOrderPackagesTest, MergeOfDifferentBuyersChangesNothing)
{
    Add(GroupRow(L"o1", L"T1", L"a", L"甲", L"一号", L"u1"), true);
    Add(GroupRow(L"o2", L"T2", L"A", L"甲", L"一号", L"u1"), true);
    m_grid.Populate();
    const std::vector<std::wstring> before = m_grid.Outline();
    EXPECT_EQ(MergeTickedOrders(m_grid.Core()), MergeOutcome::BuyersDiffer);
    m_grid.Populate();
    EXPECT_EQ(m_grid.Outline(), before);
    for (const auto& record : m_grid.Core().GetRecords())
        EXPECT_EQ(static_cast<const CGroupOrderReportRecord&>(*record).Receiver().GetGroupMode(),
                  CReportRecordItemTradeInfo::PerReceiver);
}

} // namespace
