/*
 * Checks how a gift search becomes SQL, first as text and then by running it. A GiftSearchParam
 * goes either through BuildGiftQueryCondition, which adds filters, order and page limit, or
 * through BuildGiftLookupTail, which looks up listed waybill or order numbers;
 * BuildGiftListStatement picks the way by lookupKind and puts the select in front. The database
 * tests at the end run the finished statement on four parcels whose times lie at the edges of a
 * day.
 */
#include "goods/GiftReportQuery.h"

#include "db/GiftDB.h"
#include "tests/db/DbTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Starts from the defaults, so a test states only what it changes. With the usual size the
// condition ends in "limit 50000".
GiftSearchParam Search(int pageSize = 50000)
{
    return DefaultGiftSearchParam(pageSize);
}

TEST(GiftReportQueryTest, DefaultSearch)
{
    const GiftSearchParam search = DefaultGiftSearchParam(50000);
    EXPECT_EQ(search.lookupKind, GiftLookupKind::Condition);
    EXPECT_EQ(search.consignStatus, 0);
    EXPECT_EQ(search.sort, 0);
    EXPECT_EQ(search.timeBasis, 1);
    EXPECT_EQ(search.page, 1);
    EXPECT_EQ(search.pageSize, 50000);
    EXPECT_TRUE(search.expressCode.empty() && search.goodsCode.empty() &&
                search.provinces.empty() && search.start.empty() && search.end.empty() &&
                search.lookupList.empty());
}

TEST(GiftReportQueryTest, ConditionOfEachField)
{
    // The setters capture nothing, which lets the lambdas convert to plain function pointers. Each
    // one changes the default search just enough to show one clause, and the expected tail is the
    // complete text.
    const struct {
        const char* note;
        void (*set)(GiftSearchParam&);
        std::wstring tail;
    } cases[] = {
        {"no condition still carries the limit, page 1 no offset", [](GiftSearchParam&) {},
         L" order by dbcreated desc,id desc limit 50000;"},
        {"succeeded", [](GiftSearchParam& s) { s.consignStatus = 1; },
         L" and consign_status='SUCCESSED' order by dbcreated desc,id desc limit 50000;"},
        {"failed", [](GiftSearchParam& s) { s.consignStatus = 2; },
         L" and consign_status='FAILED' order by dbcreated desc,id desc limit 50000;"},
        {"another state is any", [](GiftSearchParam& s) { s.consignStatus = 3; },
         L" order by dbcreated desc,id desc limit 50000;"},
        {"goods code as a literal", [](GiftSearchParam& s) { s.goodsCode = L"G'1"; },
         L" and goods_code='G''1' order by dbcreated desc,id desc limit 50000;"},
        {"express code as a literal", [](GiftSearchParam& s) { s.expressCode = L"YTO'"; },
         L" and express_code='YTO''' order by dbcreated desc,id desc limit 50000;"},
        {"provinces", [](GiftSearchParam& s) { s.provinces = L"'浙江省','北京','浙江','北京市'"; },
         L" and receiver_provice in ('浙江省','北京','浙江','北京市') order by dbcreated desc,id "
         L"desc limit 50000;"},
        {"order creation time", [](GiftSearchParam& s) { s.timeBasis = 2; },
         L" order by created desc,id desc limit 50000;"},
        {"another time basis is the submit time", [](GiftSearchParam& s) { s.timeBasis = 9; },
         L" order by dbcreated desc,id desc limit 50000;"},
        {"date-only start", [](GiftSearchParam& s) { s.start = L"2026-01-05"; },
         L" and dbcreated>='2026-01-05' order by dbcreated desc,id desc limit 50000;"},
        {"end as a literal", [](GiftSearchParam& s) { s.end = L"2026-01-05 23:59:59'"; },
         L" and dbcreated <= '2026-01-05 23:59:59''' order by dbcreated desc,id desc limit 50000;"},
        {"ascending", [](GiftSearchParam& s) { s.sort = 1; },
         L" order by dbcreated asc,id asc limit 50000;"},
        {"another sort leaves the rows unordered", [](GiftSearchParam& s) { s.sort = 2; },
         L" limit 50000;"},
        {"page 3 of 2000",
         [](GiftSearchParam& s) {
             // The offset skips the pages before this one: (3 - 1) * 2000 = 4000.
             s.page = 3;
             s.pageSize = 2000;
         },
         L" order by dbcreated desc,id desc limit 2000 offset 4000;"},
        {"page and size 0 read as page 1 of 2000",
         [](GiftSearchParam& s) {
             s.page = 0;
             s.pageSize = 0;
         },
         L" order by dbcreated desc,id desc limit 2000;"},
        {"a negative page size reads as 2000",
         [](GiftSearchParam& s) {
             // The replaced size also feeds the offset: (2 - 1) * 2000 = 2000, not a negative
             // number.
             s.page = 2;
             s.pageSize = -5;
         },
         L" order by dbcreated desc,id desc limit 2000 offset 2000;"},
        {"a large page does not wrap",
         [](GiftSearchParam& s) {
             // (2000000 - 1) * 50000 = 99999950000 is far beyond 32 bits, so the product has to be
             // computed in a wider type.
             s.page = 2000000;
             s.pageSize = 50000;
         },
         L" order by dbcreated desc,id desc limit 50000 offset 99999950000;"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // A new search per case keeps one setting from leaking into the next.
        GiftSearchParam search = Search();
        row.set(search);
        EXPECT_EQ(BuildGiftQueryCondition(search), row.tail);
    }
}

TEST(GiftReportQueryTest, ClausesInTheirOrder)
{
    GiftSearchParam search = Search(100);
    search.consignStatus = 2;
    search.goodsCode = L"G1";
    search.expressCode = L"YTO";
    search.provinces = L"'浙江省'";
    // Time basis 2 moves the start, the end and the sorting to created together; a mix with
    // dbcreated would filter by one time and sort by another.
    search.timeBasis = 2;
    search.start = L"2026-01-01";
    search.end = L"2026-01-31 23:59:59";
    search.sort = 1;
    search.page = 2;
    EXPECT_EQ(BuildGiftQueryCondition(search),
              L" and consign_status='FAILED' and goods_code='G1' and express_code='YTO' and "
              L"receiver_provice in ('浙江省') and created>='2026-01-01' and created <= "
              L"'2026-01-31 23:59:59' order by created asc,id asc limit 100 offset 100;");
}

TEST(GiftReportQueryTest, ListItemsEachBecomeOneLiteral)
{
    // Well-formed literals pass unchanged. Anything else is taken as bare text, its apostrophes
    // are doubled and it is wrapped in quotes, so 'a turns into '''a'. Spaces around an item go,
    // but those inside a literal stay, which is why ' ' survives and an empty item does not.
    const struct {
        const char* note;
        std::wstring list;
        std::wstring requoted;
    } cases[] = {
        {"well-formed list stays", L"'浙江省','北京'", L"'浙江省','北京'"},
        {"doubled apostrophe kept", L"'O''Hara','x'", L"'O''Hara','x'"},
        {"comma inside a literal", L"'a,b','c'", L"'a,b','c'"},
        {"blank item kept, spaces around items go", L" 'a' , ' ' ", L"'a',' '"},
        {"bare names are quoted", L"浙江省,北京", L"'浙江省','北京'"},
        {"empty items dropped", L"'a',,'b',", L"'a','b'"},
        {"a closing injection stays inside one literal", L"'a') or 1=1 --", L"'''a'') or 1=1 --'"},
        {"an unbalanced quote", L"'a", L"'''a'"},
        {"empty", L"", L""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(RequoteSqlLiteralList(row.list), row.requoted);
    }
    GiftSearchParam search = Search();
    // The parenthesis in the item ends up inside the literal, so it cannot close the "in (" list
    // and add a condition of its own.
    search.provinces = L"'a') or (1=1";
    EXPECT_NE(BuildGiftQueryCondition(search).find(L" and receiver_provice in ('''a'') or (1=1') "),
              std::wstring::npos);
}

TEST(GiftReportQueryTest, LookupTailsHaveNoLimit)
{
    GiftSearchParam search = Search();
    search.consignStatus = 2; // carried along but not used by a lookup
    search.lookupKind = GiftLookupKind::Waybills;
    // The same list serves both lookup kinds below; only the column changes, from waybill_code to
    // tids.
    search.lookupList = L"'YT1','YT''2'";
    const std::wstring prefix =
        std::wstring(L"select ") + kGiftReportSelectList + L" from package where 1=1";
    EXPECT_EQ(BuildGiftListStatement(search),
              prefix +
                  L" and waybill_code in('YT1','YT''2') order by receiver_provice,created desc");
    search.lookupKind = GiftLookupKind::Orders;
    EXPECT_EQ(BuildGiftLookupTail(search),
              L" and tids in('YT1','YT''2') order by receiver_provice,created desc");
    // For a condition search the lookup tail is empty, and the status set at the top takes effect
    // again in the list statement.
    search.lookupKind = GiftLookupKind::Condition;
    EXPECT_EQ(BuildGiftLookupTail(search), L"");
    EXPECT_EQ(BuildGiftListStatement(search),
              prefix +
                  L" and consign_status='FAILED' order by dbcreated desc,id desc limit 50000;");

    std::wstring many;
    // Builds '0','1','2' and so on, with the comma before every item but the first. A long list
    // has to arrive uncut, as a missing number would look like an unknown parcel.
    for (int i = 0; i < 10000; ++i)
        many += (i ? L",'" : L"'") + std::to_wstring(i) + L"'";
    search.lookupKind = GiftLookupKind::Waybills;
    search.lookupList = many;
    const std::wstring tail = BuildGiftLookupTail(search);
    EXPECT_EQ(tail, L" and waybill_code in(" + many + L") order by receiver_provice,created desc");
    EXPECT_EQ(tail.find(L"limit"), std::wstring::npos);
}

// The statements run on a real gift database.
class GiftReportQueryDbTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_gift.Open(L"tbgift", 102), 1);
        // The submit times surround January 5: W4 one second before it, W1 at its first second, W2
        // at its last and W3 at the next midnight. The order times run differently, W1, W3, W2,
        // W4, so a search using the wrong column gives another result.
        const struct {
            const char* waybill;
            const char* province;
            const char* created;
            const char* dbcreated;
            const char* status;
        } rows[] = {
            {"W1", "浙江省", "2026-01-01 10:00:00", "2026-01-05 00:00:00", "SUCCESSED"},
            {"W2", "北京", "2026-01-03 10:00:00", "2026-01-05 23:59:59", "FAILED"},
            {"W3", "浙江省", "2026-01-02 10:00:00", "2026-01-06 00:00:00", "FAILED"},
            {"W4", "O'Hara", "2026-01-04 10:00:00", "2026-01-04 23:59:59", "NONE"},
        };
        // The order number is T plus the waybill, such as TW1. The apostrophe in O'Hara is doubled
        // by hand because the row is built as SQL text.
        for (const auto& row : rows)
            ASSERT_EQ(m_gift.ExecDML(
                          std::string("insert into package(waybill_code,tids,"
                                      "receiver_provice,created,dbcreated,"
                                      "consign_status) values('") +
                          row.waybill + "','T" + row.waybill + "','" +
                          (std::string(row.province) == "O'Hara" ? "O''Hara" : row.province) +
                          "','" + row.created + "','" + row.dbcreated + "','" + row.status + "');"),
                      1);
    }
    // Returns the waybill of each row in the order the statement gives, so a test checks choice
    // and order at once. Column 18 is waybill_code; the field count is checked first because a
    // changed select list would shift that position.
    std::vector<std::string> Waybills(const GiftSearchParam& search)
    {
        std::vector<std::string> waybills;
        CppSQLite3Table table = m_gift.GetReadOnlyTableWide(BuildGiftListStatement(search));
        EXPECT_EQ(table.numFields(), 27);
        for (int row = 0; row < table.numRows(); ++row) {
            table.setRow(row);
            waybills.push_back(table.getStringField(18));
        }
        return waybills;
    }
    CGiftDB m_gift;
};

TEST_F(GiftReportQueryDbTest, SearchesFindTheirRows)
{
    using Rows = std::vector<std::string>;
    GiftSearchParam search = Search();
    EXPECT_EQ(Waybills(search), (Rows{"W3", "W2", "W1", "W4"})) << "newest submit first";

    // Times are compared as text. "2026-01-05" is a prefix of "2026-01-05 00:00:00" and so sorts
    // before it, which keeps W1 in; W3 lies behind the end.
    search.start = L"2026-01-05";
    search.end = L"2026-01-05 23:59:59";
    EXPECT_EQ(Waybills(search), (Rows{"W2", "W1"})) << "a bare start date includes its day";

    // With one row per page, page 2 is the second newest submit: W3 is skipped and W2 remains.
    search = Search(1);
    search.page = 2;
    EXPECT_EQ(Waybills(search), (Rows{"W2"}));

    search = Search();
    search.consignStatus = 2;
    // By order time W3 (January 2) comes before W2 (January 3); by submit time it would be the
    // other way round.
    search.timeBasis = 2;
    search.sort = 1;
    EXPECT_EQ(Waybills(search), (Rows{"W3", "W2"})) << "failed, oldest order first";

    search = Search();
    // The doubled apostrophe has to pass through the requoting unchanged to match the stored
    // O'Hara.
    search.provinces = L"'O''Hara','北京'";
    EXPECT_EQ(Waybills(search), (Rows{"W2", "W4"}));

    search = Search();
    search.lookupKind = GiftLookupKind::Waybills;
    // Provinces sort by their UTF-8 bytes, so O'Hara comes before 北京 and that before 浙江省. Within
    // 浙江省 the newer order W3 precedes W1. The number "none" has no parcel and is left out without
    // an error.
    search.lookupList = L"'W1','W2','W3','W4','none'";
    EXPECT_EQ(Waybills(search), (Rows{"W4", "W2", "W3", "W1"}))
        << "by province, newest order first within one";
    search.lookupKind = GiftLookupKind::Orders;
    // Both orders belong to one province, so the result shows created deciding and not the order
    // of the list.
    search.lookupList = L"'TW3','TW1'";
    EXPECT_EQ(Waybills(search), (Rows{"W3", "W1"}));
}

} // namespace
