/*
 * Checks the grouped sub-order list from the receiver identity of a row, through the heading key
 * and markup built from it, to the grouped, sorted and filtered grid and the SQL that fetches the
 * rows. Grid tests add rows made by GroupRow, call Populate to rebuild the row list and compare
 * its Outline, where record rows are indented under their heading. GroupRow stores the identity
 * when it makes a row, so a test that changes the uid, OAID or receiver key afterwards calls
 * GroupOrderIdentity again before using the row. Query tests compare SQL text, and the last test
 * also runs the statement on a fixture database.
 */
#include "common/MarkupParser.h"
#include "common/MarkupPlainText.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/trades/GroupOrderGridFixture.h"
#include "tests/trades/ListFixtureTrades.h"
#include "trades/GroupOrderColumns.h"
#include "trades/ListQueryBuilders.h"
#include "trades/ListRowReaders.h"

#include <gtest/gtest.h>

namespace {

using daxtest::GroupOrderGrid;
using daxtest::GroupRow;
using Texts = std::vector<std::wstring>;

// The identity falls through a fixed order of sources. The encrypted address counts as an OAID
// only while the encrypted name is empty: "OAID9" with no name decides alone, but "addr" beside
// "*n" is ignored and gives "u1|k1". The tid is the last resort, so a row without receiver facts
// still gets a non-empty identity.
TEST(GroupOrderIdentityTest, OaidElseOpenUidWithReceiverKeyElseKeyElseTid)
{
    struct Case {
        const char* note;
        std::wstring encryptName, encryptAddress, uid, tradeinfo;
        std::wstring expected;
    } cases[] = {
        {"an OAID alone decides", L"", L"OAID9", L"u1", L"k1", L"OAID9"},
        {"an encrypted name: no OAID, uid and key", L"*n", L"addr", L"u1", L"k1", L"u1|k1"},
        {"nothing encrypted: uid and key", L"", L"", L"u1", L"k1", L"u1|k1"},
        {"no uid: the key alone", L"*n", L"", L"", L"k1", L"k1"},
        {"neither uid nor key: the tid", L"", L"", L"", L"", L"T1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        GroupOrderRow row;
        row.tid = L"T1";
        row.encrypt_receiver_name = c.encryptName;
        row.encrypt_receiver_address = c.encryptAddress;
        row.encrypt_buyer_nick = c.uid;
        row.tradeinfo = c.tradeinfo;
        EXPECT_EQ(GroupOrderIdentity(row), c.expected);
    }
}

// The group key is the identity, a colon and a part chosen by the mode: the shop in mode 1, the
// item's own order id in mode 2 when no text is given, and the given text in mode 3. So identity
// ID yields "ID:店A", "ID:O1" and "ID:O1,O2".
TEST(ReceiverItemTest, KeyAndMarkupPerMode)
{
    CReportRecordItemTradeInfo item;
    // Before SetTradeInfo there is no key to point at, so callers must expect a null identity
    // pointer from an unfilled item.
    EXPECT_EQ(item.GetGroupMode(), CReportRecordItemTradeInfo::NotFilled);
    EXPECT_EQ(item.GetGroupIdentity(), nullptr);
    item.SetTradeInfo(L"O1", L"店A", L"买家", L"张三", L"138", L"浙江省", L"杭州市", L"西湖区",
                      L"留下街道", L"文三路1号", L"ID");
    // The head stops inside the open address TextBlock. Modes 2 and 3 close that block and open
    // another for the order ids, and the tail then closes whichever block is last.
    const std::wstring head =
        L"<Border><StackPanel Orientation='Horizontal'><TextBlock TextAlignment='Right' "
        L"FontWeight='Bold' Foreground='Navy' Width='60' Text='收件人:'/><TextBlock "
        L"Margin='2,0,16,0'>张三</TextBlock><TextBlock Width='100'>138</TextBlock><TextBlock "
        L"Margin='0,0,16,0'>浙江省杭州市西湖区留下街道文三路1号";
    const std::wstring tail = L"</TextBlock></StackPanel></Border>";
    struct Case {
        int mode;
        std::wstring text, key, caption;
    } cases[] = {
        {1, L"", L"ID:店A", head + tail},
        {2, L"", L"ID:O1", head + L"</TextBlock><TextBlock Margin='16,0,0,0'>O1" + tail},
        {3, L"O1,O2", L"ID:O1,O2", head + L"</TextBlock><TextBlock Margin='16,0,0,0'>O1,O2" + tail},
        {7, L"ignored", L"ID:O1,O2", head + tail}, // another mode keeps the key
    };
    // One item runs through the cases in order, each starting from the state the last one left.
    // Mode 7 depends on this: it keeps the key "ID:O1,O2" set by mode 3 while its caption loses
    // the ids, so the cases can't be reordered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        item.SetGroupMode(c.mode, c.text);
        EXPECT_EQ(item.GetGroupKey(), c.key);
        EXPECT_EQ(item.GetCaption(), c.caption);
        EXPECT_EQ(item.GetGroupCaption(), c.caption);
        // The assertion stops the test before the next line dereferences a null pointer.
        ASSERT_NE(item.GetGroupIdentity(), nullptr);
        EXPECT_EQ(*item.GetGroupIdentity(), c.key);
        EXPECT_NE(ParseMarkup(item.GetCaption()), nullptr);
    }
}

// Receiver texts are placed inside markup, so they have to be escaped on the way in and come back
// unchanged when the markup is parsed and read as plain text.
TEST(ReceiverItemTest, BuyerTextsAreEscapedAndFilteredAsShown)
{
    CReportRecordItemTradeInfo item;
    // The address holds closing and opening tags. Left unescaped it would end its own TextBlock
    // and upset the nesting of the heading, so the parse and the plain text below would both fail.
    item.SetTradeInfo(L"O1", L"店", L"b", L"A&B <x>", L"1'3\"8", L"", L"", L"", L"",
                      L"</TextBlock><Border>", L"ID");
    const std::wstring& caption = item.GetCaption();
    EXPECT_TRUE(caption.starts_with(L"<Border>"));
    EXPECT_NE(caption.find(L"A&amp;B &lt;x&gt;"), std::wstring::npos);
    EXPECT_EQ(caption.find(L"<x>"), std::wstring::npos);
    MarkupDocumentPtr document = ParseMarkup(caption);
    ASSERT_NE(document, nullptr);
    const std::wstring plain = GetMarkupPlainText(document.get());
    EXPECT_NE(plain.find(L"A&B <x>"), std::wstring::npos);
    EXPECT_NE(plain.find(L"</TextBlock><Border>"), std::wstring::npos);
    // The filter reads the shown text, not the markup's element names.
    EXPECT_NE(item.GetFilterText().find(L"A&B <x>"), std::wstring::npos);
    EXPECT_EQ(item.GetFilterText().find(L"Navy"), std::wstring::npos);
}

// The identities and the names are set in opposite orders: a has identity A and name Z, b has
// identity B and name A. A comparison by shown text would therefore give the reverse of the
// expected results, even for CompareGroupCaption.
TEST(ReceiverItemTest, ComparisonsFollowTheKey)
{
    CReportRecordItemTradeInfo empty;
    CReportRecordItemTradeInfo a;
    CReportRecordItemTradeInfo b;
    a.SetTradeInfo(L"O1", L"s", L"", L"Z", L"", L"", L"", L"", L"", L"", L"A");
    b.SetTradeInfo(L"O2", L"s", L"", L"A", L"", L"", L"", L"", L"", L"", L"B");
    EXPECT_EQ(a.Compare(b), -1);
    EXPECT_EQ(b.Compare(a), 1);
    EXPECT_EQ(a.CompareGroupCaption(b), -1);
    EXPECT_EQ(a.Compare(a), 0);
    // Zero here means that no order can be decided, not that both items hold the same receiver.
    EXPECT_EQ(empty.Compare(a), 0) << "an empty key compares equal";
    // With an empty text, splitting falls back on the order id given to SetTradeInfo, so the key
    // changes from shop to order: "B:s" becomes "B:O2".
    b.SetGroupMode(CReportRecordItemTradeInfo::Split, L"");
    EXPECT_EQ(b.GetGroupKey(), L"B:O2");
}

class GroupOrderGridTest : public testing::Test {
protected:
    // The test framework builds a new fixture object for each test, so rows, filter and sort order
    // don't carry over from one test to the next.
    GroupOrderGrid m_grid;
};

// Keys compare as whole strings: uid first, then the receiver key, then the shop. All uid-1 rows
// thus come before uid-2. Within uid-1 the address 一号 sorts before 三号, and for the same receiver
// the shop 另一店 sorts before 小店, which puts o4 first although it was added fourth.
TEST_F(GroupOrderGridTest, OneHeadingPerReceiverAndShop)
{
    m_grid.Add(GroupRow(L"o1", L"T1", L"b1", L"张三", L"一号"));
    m_grid.Add(GroupRow(L"o2", L"T2", L"b2", L"李四", L"二号", L"uid-2"));
    m_grid.Add(GroupRow(L"o3", L"T3", L"b1", L"张三", L"一号")); // same receiver, other trade
    m_grid.Add(GroupRow(L"o4", L"T4", L"b1", L"张三", L"一号", L"uid-1", L"另一店"));
    m_grid.Add(GroupRow(L"o5", L"T5", L"b1", L"张三", L"三号")); // same buyer, other address
    m_grid.Populate();
    // Headings in the order of their keys; rows of a heading in load order.
    EXPECT_EQ(m_grid.Outline(), (Texts{L"张三", L"  o4", L"张三", L"  o1", L"  o3", L"张三",
                                       L"  o5", L"李四", L"  o2"}));
}

// The two rows get their own oid as uid, so only the shared OAID can bring them under one heading.
TEST_F(GroupOrderGridTest, OaidGroupsTradesWhateverTheirUid)
{
    for (const wchar_t* oid : {L"o1", L"o2"}) {
        GroupOrderRow row = GroupRow(oid, oid, L"b", L"王五", L"x", oid);
        // GroupRow fills the encrypted name, which would stop the address from counting as an
        // OAID. It is cleared first, and the identity is then computed again because the stored
        // one still holds the uid.
        row.encrypt_receiver_name.clear();
        row.encrypt_receiver_address = L"OAID-1";
        row.identity = GroupOrderIdentity(row);
        m_grid.Add(std::move(row));
    }
    m_grid.Populate();
    EXPECT_EQ(m_grid.Outline(), (Texts{L"王五", L"  o1", L"  o2"}));
}

// The identity falls back to the tid, so o1 and o3 of T1 share a heading though o2 was added
// between them. Both headings have an empty name and only their keys tell them apart.
TEST_F(GroupOrderGridTest, RowsWithoutReceiverFactsStayWithTheirTrade)
{
    for (const auto& [oid, tid] : {std::pair{L"o1", L"T1"}, {L"o2", L"T2"}, {L"o3", L"T1"}}) {
        GroupOrderRow row = GroupRow(oid, tid, L"", L"", L"", L"");
        // Even with empty arguments GroupRow writes the commas and the mobile number into the
        // receiver key. Without clearing it, all three rows would share that key and fall under
        // one heading.
        row.tradeinfo.clear();
        row.identity = GroupOrderIdentity(row);
        m_grid.Add(std::move(row));
    }
    m_grid.Populate();
    EXPECT_EQ(m_grid.Outline(), (Texts{L"", L"  o1", L"  o3", L"", L"  o2"}));
}

TEST_F(GroupOrderGridTest, LookAlikeReceiversWithOtherKeysGetTwoHeadings)
{
    // Same texts shown, other identities: the key decides, not the caption.
    GroupOrderRow first = GroupRow(L"o1", L"T1", L"b", L"赵六", L"x", L"uid-1");
    GroupOrderRow second = GroupRow(L"o2", L"T2", L"b", L"赵六", L"x", L"uid-2");
    m_grid.Add(std::move(first));
    m_grid.Add(std::move(second));
    m_grid.Populate();
    const auto& rows = m_grid.Core().GetRows();
    // Two headings with one record each make four rows, which puts the headings at indexes 0 and
    // 2. A grouping by caption would give three rows.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].groupCaption, rows[2].groupCaption);
}

// Without sort columns the headings follow their keys, so uid-A comes before uid-Z. With a sort
// column, the rows are ordered inside each heading first and the headings then compare by the row
// that came out on top.
TEST_F(GroupOrderGridTest, SortColumnsOrderHeadingsByTheirFirstRows)
{
    m_grid.Add(GroupRow(L"o1", L"T1", L"b", L"乙", L"x", L"uid-Z"));
    m_grid.Add(GroupRow(L"o2", L"T2", L"b", L"甲", L"x", L"uid-A"));
    m_grid.Add(GroupRow(L"o3", L"T3", L"b", L"乙", L"x", L"uid-Z"));
    m_grid.Populate();
    EXPECT_EQ(m_grid.Outline(), (Texts{L"甲", L"  o2", L"乙", L"  o1", L"  o3"}));

    // 单价 descending: rows within a heading by price, headings by their first row.
    for (const auto& [oid, value] : {std::pair{L"o1", 3.0}, {L"o2", 1.0}, {L"o3", 2.0}})
        for (const auto& record : m_grid.Core().GetRecords())
            if (record->m_key == oid)
                static_cast<CReportRecordItemPrice*>(
                    static_cast<CGroupOrderReportRecord&>(*record).CellItem(3))
                    ->SetValue(value);
    // GroupRow gives the rows one and the same price, so the loop above wrote different values
    // straight into the price cells. The sort column is looked up by its column id, 203, while the
    // cell was reached by its item index, 3.
    CDReportColumn* priceColumn = m_grid.Column(203);
    ASSERT_NE(priceColumn, nullptr);
    // The false flag means descending. 乙 holds 3.0 and 2.0, so it leads with 3.0 and goes before 甲
    // with 1.0.
    m_grid.Core().SortOrder() = {{priceColumn, false}};
    m_grid.Populate();
    EXPECT_EQ(m_grid.Outline(), (Texts{L"乙", L"  o1", L"  o3", L"甲", L"  o2"}));
    // Ascending turns both levels around: 乙 now leads with o3 at 2.0, still behind 甲 at 1.0, so
    // the headings swap as well as the rows.
    m_grid.Core().SortOrder() = {{priceColumn, true}};
    m_grid.Populate();
    EXPECT_EQ(m_grid.Outline(), (Texts{L"甲", L"  o2", L"乙", L"  o3", L"  o1"}));
    const auto& rows = m_grid.Core().GetRows();
    // The rows are now 甲, o2, 乙, o3, o1. The heading 乙 is at index 2 and its end is the index
    // after its last row, 5.
    EXPECT_EQ(rows[2].end, 5);
    EXPECT_EQ(rows[2].recordCount, 2);
    EXPECT_EQ(rows[4].number, 2) << "rows are numbered within their heading";
}

// The comparison is called on rows built by hand, without a Populate. A row with a record is a
// record row; one without is a heading, represented by its firstRecord. No sort column is set, so
// only the load order separates a from b.
TEST_F(GroupOrderGridTest, RowsComparisonRules)
{
    CGroupOrderReportRecord& a = m_grid.Add(GroupRow(L"o1", L"T1", L"b", L"甲", L"x"));
    CGroupOrderReportRecord& b = m_grid.Add(GroupRow(L"o2", L"T2", L"b", L"甲", L"x"));
    CReportRow rowA;
    rowA.record = &a;
    CReportRow rowB;
    rowB.record = &b;
    CReportRow group;
    CReportRow otherGroup;
    const CReportGridCore& core = m_grid.Core();
    EXPECT_EQ(CompareGroupOrderRows(core, rowA, rowA), 0);
    EXPECT_EQ(CompareGroupOrderRows(core, rowA, rowB), -1) << "equal rows: load order";
    EXPECT_EQ(CompareGroupOrderRows(core, rowB, rowA), 1);
    // A heading and a record row have no order between them, and neither have headings whose
    // firstRecord is null; both cases must return zero and not read a missing record.
    EXPECT_EQ(CompareGroupOrderRows(core, group, rowA), 0) << "heading against row";
    EXPECT_EQ(CompareGroupOrderRows(core, group, otherGroup), 0) << "headings without rows";
    group.firstRecord = &b;
    otherGroup.firstRecord = &a;
    EXPECT_EQ(CompareGroupOrderRows(core, group, otherGroup), 1) << "headings as first rows";
}

// The receiver column exists to group and to be searched, not to be shown: it is hidden, kept out
// of the field chooser and locked, yet it is the single group column and its text still takes part
// in the filter.
TEST_F(GroupOrderGridTest, ReceiverColumnIsHiddenLockedGroupedAndSearched)
{
    CDReportColumn* receiver = m_grid.Column(GroupOrderColumnId::Receiver);
    ASSERT_NE(receiver, nullptr);
    EXPECT_FALSE(receiver->IsVisible());
    EXPECT_FALSE(receiver->IsShownInFieldChooser());
    EXPECT_TRUE(receiver->IsLocked());
    ASSERT_EQ(m_grid.Core().GroupOrder().size(), 1u);
    EXPECT_EQ(m_grid.Core().GroupOrder()[0].column, receiver);
    EXPECT_EQ(m_grid.Core().GetTickColumn(), nullptr) << "no column is the tick column";

    m_grid.Add(GroupRow(L"o1", L"T1", L"b1", L"A&B", L"一号"));
    m_grid.Add(GroupRow(L"o2", L"T2", L"b2", L"李四", L"二号", L"uid-2"));
    struct Case {
        const wchar_t* keyword;
        Texts outline;
    } cases[] = {
        {L"李四", {L"李四", L"  o2"}},
        {L"A&B", {L"A&B", L"  o1"}},
        {L"一号", {L"A&B", L"  o1"}},
        {L"Navy", {}}, // element names of the heading markup are not text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.keyword)));
        // Each case replaces the filter of the one before, and the Populate that follows rebuilds
        // the rows with it. A heading disappears when none of its records match. The keyword "A&B"
        // matches because the filter text is unescaped, while the markup holds "A&amp;B".
        m_grid.Core().SetFilterText(c.keyword);
        m_grid.Populate();
        EXPECT_EQ(m_grid.Outline(), c.outline);
    }
}

// The heading markup of every row (empty for record rows).
Texts Captions(GroupOrderGrid& grid)
{
    Texts captions;
    // Captions show the address and the other receiver texts, which Outline leaves out, so
    // comparing both finds differences that the names alone would hide.
    for (const CReportRow& row : grid.Core().GetRows())
        captions.push_back(row.groupCaption);
    return captions;
}

// PopulateAppended has to end in the same rows as a full Populate after every batch, whatever
// headings the new rows fall under.
TEST(GroupOrderGridLoadTest, BatchesOfALoadGroupAsOneFullPopulate)
{
    // Receivers interleaved across batches, some rows without receiver facts;
    // one grid merges each batch into its rows, the other regroups them all.
    GroupOrderGrid batched;
    GroupOrderGrid whole;
    // The counter runs on across the batches, giving totals of 2, 7, 16 and 46 rows, so later
    // batches return to receivers that already have headings.
    int added = 0;
    for (int batch : {2, 5, 9, 30}) {
        for (int n = 0; n < batch; ++n, ++added) {
            // Multiplying by 7 modulo 11 visits the eleven receiver ids out of order: 0, 7, 3, 10,
            // 6 and so on. New headings therefore land between existing ones instead of at the
            // end.
            const std::wstring id = std::to_wstring(added * 7 % 11);
            GroupOrderRow row = GroupRow(
                L"o" + std::to_wstring(added), L"T" + std::to_wstring(added / 2), L"b" + id,
                L"收件人" + id, L"路" + id, L"uid-" + id, added % 4 ? L"小店" : L"大店");
            // Every fifth row loses its uid and receiver key and is grouped by its tid instead.
            // Row 5 belongs to T2 and shop 小店, so its key becomes "T2:小店".
            if (added % 5 == 0) {
                row.encrypt_buyer_nick.clear();
                row.tradeinfo.clear();
                row.identity = GroupOrderIdentity(row);
            }
            // The first grid takes a copy and the second the moved row. The order matters, since
            // the row must not be read after the move.
            batched.Add(row);
            whole.Add(std::move(row));
        }
        batched.Core().PopulateAppended();
        whole.Populate();
        SCOPED_TRACE(added);
        EXPECT_EQ(batched.Outline(), whole.Outline());
        EXPECT_EQ(Captions(batched), Captions(whole));
    }
}

// One record gets unusual values to reach the fallbacks and markings, and a plain one shows what
// the same cells hold without them.
TEST(GroupOrderRecordTest, CellsColoursAndKeptTexts)
{
    GroupOrderRow row = GroupRow(L"o1", L"T1", L"b1", L"张三", L"一号");
    row.outer_iid.clear();
    row.outer_sku_id = L"SKU-9";
    row.refund_status = L"WAIT_SELLER_AGREE";
    row.dbstate = 3;
    row.price.clear();
    row.printexpress_flag = 1;
    row.seller_flag = 2;
    row.pay_time = L"2023-11-01 10:00:00";
    row.encrypt_buyer_nick = L"uid-x";
    // The uid was changed after GroupRow had computed the identity, so the stored one would still
    // begin with uid-1 and the group key checked below would not match.
    row.identity = GroupOrderIdentity(row);
    CGroupOrderReportRecord record;
    // The row is passed without a move because its receiver key is read again below.
    record.FillFromRow(row);
    EXPECT_EQ(record.m_key, L"o1");
    EXPECT_EQ(record.CellText(25), L"SKU-9") << "外部编码 falls back to the SKU code";
    EXPECT_EQ(record.CellText(6), L"SKU-9");
    EXPECT_EQ(record.CellText(3), L"￥0.00");
    EXPECT_EQ(record.CellText(17), L"是");
    EXPECT_EQ(record.CellText(20), L"否");
    EXPECT_EQ(record.CellText(10), L"2023-11-01 10:00:00");
    EXPECT_EQ(record.CellText(43), L"新增");
    // The icon index is the seller flag moved up by 5, so flag 2 gives icon 7.
    EXPECT_EQ(record.CellItem(37)->GetIconIndex(), 2 + 5);
    EXPECT_EQ(record.CellItem(0)->GetBackgroundColor(), ReportRgb(0, 255, 255));
    EXPECT_EQ(record.CellItem(0)->GetTextColor(), ReportRgb(255, 0, 0));
    EXPECT_EQ(record.Receiver().GetGroupKey(), L"uid-x|" + row.tradeinfo + L":小店");
    EXPECT_EQ(record.Kept().tid, L"T1");
    EXPECT_EQ(record.Kept().receiver_name, L"张三");
    EXPECT_EQ(record.Kept().encrypt_buyer_nick, L"uid-x");
    EXPECT_EQ(record.Kept().seller_flag, 2);
    EXPECT_FALSE(record.m_previewText.empty());

    CGroupOrderReportRecord plain;
    plain.FillFromRow(GroupRow(L"o2", L"T2", L"b", L"n", L"a"));
    // When the row has its own outer code, that code wins and the SKU fallback isn't used.
    EXPECT_EQ(plain.CellText(25), L"Oo2");
    EXPECT_EQ(plain.CellItem(0)->GetBackgroundColor(), kReportColorDefault);
}

// Expected tails are compared character for character, so a change in spacing or in the order of
// the conditions fails here even when the SQL means the same.
TEST(GroupOrderQueryTest, TailFromSearchRecords)
{
    // The base search has sort order 2, which adds no "order by" and no key subquery, and a page
    // size of 100. Each case changes only what it is about, so the rest of its tail stays " limit
    // 100;".
    auto search = [](auto change) {
        PrintExpressSearchParam s;
        s.sortOrder = 2;
        s.pageSize = 100;
        change(s);
        return s;
    };
    struct Case {
        const char* note;
        PrintExpressSearchParam search;
        std::wstring tail;
    } cases[] = {
        {"plain", search([](auto&) {}), L" limit 100;"},
        {"the documented example", search([](auto& s) {
             // The shop list arrives already quoted and goes into the "in" list as it is. Page 2
             // of 500 needs the first 2*500=1000 keys in the subquery, and the outer query then
             // skips (2-1)*500=500. The count of matching sub-orders stops at 100000 and gives one
             // half of the union a limit of 1000 and the other 0, so only one half delivers keys.
             s.shops = L"'a','b'";
             s.status = 2;
             s.printState = 2;
             s.timeFrom = L"2023-11-01 00:00:00";
             s.sortOrder = 0;
             s.pageSize = 500;
             s.pageNo = 2;
         }),
         // The keys of pages 1 and 2: walked in time order when the status has
         // many sub-orders, else sorted from the status index.
         L" and a.id in (select id from (select a.id from trade b cross join tradeorder a on "
         L"a.tid=b.tid where b.dbflag=0 and a.seller_nick in ('a','b') and "
         L"a.status='WAIT_SELLER_SEND_GOODS' and a.printexpress_flag=0 and b.pay_time>='2023-11-01 "
         L"00:00:00' order by b.pay_time desc,a.id asc limit (select case when count(*)>=100000 "
         L"then 1000 else 0 end from (select 1 from tradeorder where "
         L"status='WAIT_SELLER_SEND_GOODS' limit 100000))) union all select id from (select a.id "
         L"from tradeorder a cross join trade b on a.tid=b.tid where b.dbflag=0 and "
         L"a.seller_nick in ('a','b') and a.status='WAIT_SELLER_SEND_GOODS' and "
         L"a.printexpress_flag=0 and b.pay_time>='2023-11-01 00:00:00' order by b.pay_time "
         L"desc,a.id asc limit (select case when count(*)<100000 then 1000 else 0 end from (select "
         L"1 from tradeorder where status='WAIT_SELLER_SEND_GOODS' limit 100000)))) order by "
         L"b.pay_time desc,a.id asc limit 500 offset 500;"},
        {"advanced kind with low bits 3", search([](auto& s) {
             // The high bits select the condition text, even though the low bits alone would read
             // as kind 3. The parentheses keep an "or" inside the condition from taking in the
             // terms around it.
             s.kind = int(0xF0000003u);
             s.condition = L"a.num>1";
         }),
         L" and (a.num>1) limit 100;"},
        {"advanced kind without condition", search([](auto& s) { s.kind = int(0x10000000u); }),
         L" limit 100;"},
        {"kind 5", search([](auto& s) { s.kind = 5; }), L" and b.num_count>1 limit 100;"},
        {"status 3 adds nothing", search([](auto& s) { s.status = 3; }), L" limit 100;"},
        {"status 6", search([](auto& s) { s.status = 6; }),
         L" and a.status='TRADE_FINISHED' limit 100;"},
        {"print state 9", search([](auto& s) { s.printState = 9; }),
         L" and a.package_id=0 limit 100;"},
        {"print state 8", search([](auto& s) { s.printState = 8; }),
         L" and a.printexpress_flag=0 and a.printinvoice_flag=1 limit 100;"},
        {"print state 11 adds nothing", search([](auto& s) { s.printState = 11; }), L" limit 100;"},
        {"refund, flag, provinces, message", search([](auto& s) {
             s.refund = 1;
             s.flag = 101;
             s.states = L"'浙江省'";
             s.buyerMessage = 2;
         }),
         L" and (a.refund_status<>'NO_REFUND' and a.refund_status<>'CLOSED') and "
         L"b.seller_flag=0 and b.receiver_state in ('浙江省') and b.has_buyer_message=0 limit "
         L"100;"},
        {"to without from: the upper bound alone",
         search([](auto& s) { s.timeTo = L"2023-11-02"; }),
         L" and b.pay_time <= '2023-11-02' limit 100;"},
        {"apostrophes in the bounds are doubled", search([](auto& s) {
             // Doubling keeps the whole text inside one SQL literal: the apostrophes in the first
             // bound become pairs and its "or" stays plain text. Time column 4 belongs to the
             // sub-order, so the subquery starts from tradeorder; SQLite keeps the written table
             // order for a cross join.
             s.timeFrom = L"x' or '1'='1";
             s.timeTo = L"y'";
             s.timeColumn = 4;
             s.sortOrder = 1;
         }),
         L" and a.id in (select a.id from tradeorder a cross join trade b on a.tid=b.tid where "
         L"b.dbflag=0 and a.printexpress_time>='x'' or ''1''=''1' and a.printexpress_time <= 'y''' "
         L"order by a.printexpress_time asc,a.id asc limit 100) order by a.printexpress_time "
         L"asc,a.id asc limit 100;"},
        {"time column 2 is the pay time", search([](auto& s) {
             s.timeColumn = 2;
             s.sortOrder = 0;
         }),
         L" and a.id in (select a.id from trade b cross join tradeorder a on a.tid=b.tid where "
         L"b.dbflag=0 order by b.pay_time desc,a.id asc limit 100) order by b.pay_time desc,a.id "
         L"asc limit 100;"},
        {"time columns 1, 3, 5, 6", search([](auto& s) {
             // Column 6 is compared here in full; columns 1, 3 and 5 are looked up in the loop
             // after the table.
             s.timeColumn = 6;
             s.sortOrder = 1;
         }),
         L" and a.id in (select a.id from tradeorder a cross join trade b on a.tid=b.tid where "
         L"b.dbflag=0 order by a.consign_time asc,a.id asc limit 100) order by a.consign_time "
         L"asc,a.id asc limit 100;"},
        {"a sub-order's time, newest first: its ids too", search([](auto& s) {
             // In SQLite the plus before a.status keeps that term from using an index, so the
             // first half can walk the rows in time order, while the second half leaves the status
             // index open to use. For this sub-order time, newest first, the id also runs
             // downwards, unlike the ascending id used with the pay time.
             s.timeColumn = 5;
             s.sortOrder = 0;
             s.status = 1;
         }),
         L" and a.id in (select id from (select a.id from tradeorder a cross join trade b on "
         L"a.tid=b.tid where b.dbflag=0 and +a.status='WAIT_BUYER_PAY' order by "
         L"a.printinvoice_time desc,a.id desc limit (select case when count(*)>=100000 then 100 "
         L"else 0 end from (select 1 from tradeorder where status='WAIT_BUYER_PAY' limit "
         L"100000))) union all select id from (select a.id from tradeorder a cross join trade b "
         L"on a.tid=b.tid where b.dbflag=0 and a.status='WAIT_BUYER_PAY' order by "
         L"a.printinvoice_time desc,a.id desc limit (select case when count(*)<100000 then 100 "
         L"else 0 end from (select 1 from tradeorder where status='WAIT_BUYER_PAY' limit "
         L"100000)))) order by a.printinvoice_time desc,a.id desc limit 100;"},
        {"page 3 of 200", search([](auto& s) {
             // The offset is (3-1)*200=400. Without a sort order the page is cut directly, with no
             // key subquery.
             s.pageSize = 200;
             s.pageNo = 3;
         }),
         L" limit 200 offset 400;"},
        {"page 1: no offset", search([](auto& s) { s.pageNo = 1; }), L" limit 100;"},
        {"page size 0", search([](auto& s) { s.pageSize = 0; }), L" limit 0;"},
        {"a negative page is a large unsigned one", search([](auto& s) { s.pageNo = -1; }),
         L" limit 100 offset -200;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(BuildGroupOrderQueryCondition(c.search), c.tail);
    }
    // These searches don't use the helper above, so their sort order and page size are the
    // struct's defaults. Only the lower bound is looked for, not the whole tail.
    for (int column : {1, 3, 5}) {
        PrintExpressSearchParam s;
        s.timeColumn = column;
        s.timeFrom = L"d";
        const std::wstring tail = BuildGroupOrderQueryCondition(s);
        const wchar_t* expected = column == 1   ? L"b.created>='d'"
                                  : column == 3 ? L"b.modified>='d'"
                                                : L"a.printinvoice_time>='d'";
        EXPECT_NE(tail.find(expected), std::wstring::npos) << column;
    }
}

class GroupOrderStatementTest : public daxtest::TradeDBTest {};

// The statement is checked as text and then run. The test on b.dbflag stands in both the outer
// query and the key subquery: without the inner one, hidden trades would take up places in its
// limit of 100. It also drops sub-orders without a trade, because null never equals 0.
TEST_F(GroupOrderStatementTest, ReadsSeventyColumnsOfLiveTradesOnly)
{
    daxtest::StoreListFixtureTrades(m_db);
    // T5 gets a known receiver and uid for the checks below. A changed-row count of 1 confirms
    // that the fixture holds this trade.
    ASSERT_EQ(m_db.ExecDMLWide(L"update trade set receiver_name='收件人', encrypt_buyer_nick='U5' "
                               L"where tid='T5'"),
              1);
    PrintExpressSearchParam search;
    search.sortOrder = 1;
    search.pageSize = 100;
    const std::wstring sql = BuildGroupOrderListStatement(search);
    EXPECT_TRUE(sql.starts_with(std::wstring(L"select ") + kGroupOrderSelectColumns +
                                L" from tradeorder a left outer join trade b on a.tid=b.tid "
                                L"where b.dbflag=0 and a.id in (select a.id from trade b "
                                L"cross join tradeorder a on a.tid=b.tid where b.dbflag=0 order "
                                L"by b.pay_time asc,a.id asc limit 100) order by b.pay_time "
                                L"asc,a.id asc limit 100;"));
    EXPECT_NE(sql.find(L"b.receiver_city, b.receiver_district"), std::wstring::npos);
    CppSQLite3Table table = m_db.GetReadOnlyTableWide(sql);
    // The select list and its count constant have to change together.
    ASSERT_EQ(table.numFields(), kGroupOrderSelectColumnCount);
    Texts oids;
    for (int i = 0; i < table.numRows(); ++i) {
        // The table reads from its current row, so the row must be set before the reader is
        // called.
        table.setRow(i);
        GroupOrderRow row;
        ReadGroupOrderRow(table, row);
        oids.push_back(row.oid);
        if (row.tid == L"T5") {
            EXPECT_EQ(row.receiver_name, L"收件人");
            EXPECT_EQ(row.receiver_state, L"浙江省");
            EXPECT_EQ(row.trade_status, L"WAIT_SELLER_SEND_GOODS");
            EXPECT_EQ(row.pay_time, L"2023-11-05 10:00:00");
            EXPECT_EQ(row.identity, L"U5|" + row.tradeinfo);
        }
    }
    // T6 is hidden; every other sub-order is listed.
    EXPECT_EQ(oids.size(), 8u);
    // The total of 8 alone could hide a wrong row, so the hidden trade's sub-order is also looked
    // for by its oid.
    EXPECT_EQ(std::count(oids.begin(), oids.end(), L"T6-1"), 0);

    // Print state 9 asks for a package id of 0, which all eight listed sub-orders have, and state
    // 10 finds none of them. The sort order and page size stay as set above.
    search.printState = 9;
    EXPECT_EQ(m_db.GetReadOnlyTableWide(BuildGroupOrderListStatement(search)).numRows(), 8);
    search.printState = 10;
    EXPECT_EQ(m_db.GetReadOnlyTableWide(BuildGroupOrderListStatement(search)).numRows(), 0);
}

} // namespace
