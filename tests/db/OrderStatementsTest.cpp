/*
 * Runs the insert, update, column list and reader for sub-orders against the tradeorder table of
 * the fixture's database. A record goes in through InsertOrder and comes back through LoadOrder,
 * and whole rows are compared as text through RowTexts. InsertOrder clears some fields of the
 * record it is given, so a test that needs the original values copies them first. The fixed test
 * clock makes the time stamps exact.
 */
#include "db/OrderStatements.h"

#include "common/TextConversion.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/db/TradeSamples.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using daxtest::kTradeTestStamp;
using daxtest::SampleOrder;

// The record after the insert's resets.
CTBOrderItem WithInsertResets(CTBOrderItem sample)
{
    // A new sub-order starts without waybill, print and custom data, whatever the record held.
    // These lines mirror the resets of the insert and have to change together with them.
    sample.waybill_code.clear();
    sample.cp_code.clear();
    sample.printexpress_time.clear();
    sample.printexpress_flag = 0;
    sample.invoice_code.clear();
    sample.printinvoice_time.clear();
    sample.printinvoice_flag = 0;
    sample.order_expand.clear();
    sample.order_expandid = 0;
    sample.custom1.clear();
    sample.custom2.clear();
    sample.custom3.clear();
    sample.removeflag = 0;
    sample.dbflag = 0;
    return sample;
}

// What a sub-order inserted from `sample` reads back as.
CTBOrderItem AsInserted(const CTBOrderItem& sample, int id)
{
    CTBOrderItem stored = WithInsertResets(sample);
    stored.id = id;
    // State 3 marks a row written by the insert; the update writes 2. Both stamps take the same
    // moment.
    stored.dbstate = 3;
    stored.dbmodified = kTradeTestStamp;
    stored.dbcreated = kTradeTestStamp;
    return stored;
}

using OrderStatementsTest = daxtest::TradeDBTest;

TEST_F(OrderStatementsTest, ColumnListIsTheTablesOwnOrder)
{
    std::wstring columns;
    CppSQLite3Table info = m_db.GetTable("select name from pragma_table_info('tradeorder');");
    for (int row = 0; row < info.numRows(); ++row) {
        info.setRow(row);
        columns += (row ? L"," : L"") + Utf8ToWide(info.getStringField(0));
    }
    // A column added to the table, or moved, fails here until the list names it in the same place.
    EXPECT_EQ(GetOrderColumnList(), columns);
}

TEST_F(OrderStatementsTest, InsertedSubOrderReadsBackWithoutItsWaybillAndPrintFields)
{
    CTBOrderItem order = SampleOrder(1);
    const CTBOrderItem sample = order;
    ASSERT_EQ(InsertOrder(m_db, L"", order), 1);
    EXPECT_TRUE(order == WithInsertResets(sample)) << "the caller's record keeps the resets";
    EXPECT_EQ(order.stock_num, sample.stock_num);
    EXPECT_EQ(order.stock_time, sample.stock_time);

    const int id = Scalar("select max(id) from tradeorder");
    const auto loaded = LoadOrder(sample.oid);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->tradeinfo, sample.tradeinfo);
    EXPECT_TRUE(*loaded == AsInserted(sample, id));
    // Looks at the stored row, since the reader does not load package_id. The type check shows
    // that num, although quoted in the statement, is stored as an integer.
    EXPECT_EQ(Scalar("select count(*) from tradeorder where package_id=0 and dbstate=3 and "
                     "waybill_code='' and printexpress_flag=0 and typeof(num)='integer'"),
              1);
}

TEST_F(OrderStatementsTest, StatementTextsQuoteEachKindOfValue)
{
    CTBOrderItem order;
    order.status = L"TRADE_FINISHED";
    order.num = 3;
    // A flag: the 9 is written as '1'.
    order.is_oversold = 9;
    order.refund_status = L"it's";
    order.buyer_rate = 1;
    EXPECT_EQ(BuildOrderInsertSql(L",status,num,is_oversold,", order),
              L"insert into tradeorder(status,num,is_oversold,package_id,dbstate,dbmodified,"
              L"dbcreated) values ('TRADE_FINISHED','3','1',0,3,'2023-11-15 07:13:20',"
              L"'2023-11-15 07:13:20');");
    // Here buyer_rate is written without quotes, and num is ignored although it is listed, because
    // the update does not refresh it. Both keys are quoted with their apostrophes doubled.
    EXPECT_EQ(BuildOrderUpdateSql(L"1'1", L"2'2", L",refund_status,buyer_rate,num,", order),
              L"update tradeorder set refund_status='it''s',buyer_rate=1,dbstate=2,"
              L"dbmodified='2023-11-15 07:13:20' where tid='1''1' and oid='2''2';");
}

TEST_F(OrderStatementsTest, InsertWritesTheColumnsTheFieldListSelects)
{
    struct Case {
        const char* note;
        const wchar_t* fieldList;
        size_t written; ///< beside id and the four closing columns
    };
    const std::vector<Case> cases = {
        {"empty list: all 69", L"", 69},
        {"two names", L",oid,status,", 2},
        {"no boundary commas", L"oid,status", 0},
        {"package_id comes from the closing columns only", L",oid,package_id,", 1},
        {"num does not select num_iid", L",oid,num,", 2},
    };
    int seed = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.note);
        // A new seed each time, because a second row with the same oid would be refused.
        CTBOrderItem order = SampleOrder(++seed);
        ASSERT_EQ(InsertOrder(m_db, row.fieldList, order), 1);
        size_t stored = 0;
        for (const auto& [name, value] :
             RowTexts("select * from tradeorder where id=(select max(id) from tradeorder)"))
            stored += value != "<null>";
        // Adds id and the four closing columns package_id, dbstate, dbmodified and dbcreated: the
        // two-name case must find 2 + 5 = 7 columns that are not null, the full one 69 + 5 = 74.
        EXPECT_EQ(stored, row.written + 5);
    }
}

// A re-download refreshes the platform's state and keeps what was done here.
TEST_F(OrderStatementsTest, UpdateKeepsWaybillPackagePrintAndReceiverKey)
{
    CTBOrderItem order = SampleOrder(1);
    ASSERT_EQ(InsertOrder(m_db, L"", order), 1);
    // Imitates work done locally after the download. The snapshot is taken afterwards, so these
    // values belong to what must survive.
    ASSERT_EQ(m_db.ExecDML("update tradeorder set waybill_code='SF100',package_id=42,"
                           "printexpress_flag=1,printinvoice_flag=1,custom1='mine';"),
              1);
    const auto before = RowTexts("select * from tradeorder");

    CTBOrderItem changed = SampleOrder(2);
    changed.buyer_rate = 0;
    changed.seller_rate = 0;
    changed.is_sh_ship = 0;
    // Moves the platform clock, so that the new stamp differs from that of the insert: local time
    // 06:13:20 plus 7200 seconds gives 08:13:20.
    g_Settings.m_platformClockOffset = 7200;
    ASSERT_EQ(UpdateOrder(m_db, order.tid, order.oid, L"", changed), 1);

    const auto after = RowTexts("select * from tradeorder");
    std::set<std::string> changedColumns;
    for (const auto& [name, value] : after)
        if (before.at(name) != value)
            changedColumns.insert(name);
    // An exact set, so a column that the update newly writes fails the test as much as one it
    // forgets.
    EXPECT_EQ(changedColumns,
              (std::set<std::string>{"refund_status", "timeout_action_time", "buyer_rate",
                                     "seller_rate", "estimate_con_time", "status", "modified",
                                     "refund_id", "end_time", "consign_time", "logistics_company",
                                     "invoice_no", "store_code", "zhengji_status", "customization",
                                     "is_sh_ship", "shipper", "dbstate", "dbmodified"}));
    EXPECT_EQ(after.at("waybill_code"), "SF100");
    EXPECT_EQ(after.at("package_id"), "42");
    EXPECT_EQ(after.at("dbstate"), "2");
    EXPECT_EQ(after.at("dbmodified"), "2023-11-15 08:13:20");
    EXPECT_EQ(LoadOrder(order.oid)->status, changed.status);
}

TEST_F(OrderStatementsTest, UpdateUnderAnotherTradeOrUnknownSubOrderChangesNothing)
{
    CTBOrderItem order = SampleOrder(1);
    ASSERT_EQ(InsertOrder(m_db, L"", order), 1);
    const auto before = RowTexts("select * from tradeorder");
    struct Case {
        const char* note;
        std::wstring tid;
        std::wstring oid;
    };
    // Both keys must match. Without quoting, the last pair would turn the condition into one that
    // is true for the stored row.
    const std::vector<Case> cases = {
        {"another trade", L"another", order.oid},
        {"unknown sub-order", order.tid, L"unknown"},
        {"quoted keys cannot widen the match", L"x' or '1'='1", L"x' or '1'='1"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(UpdateOrder(m_db, row.tid, row.oid, L"", SampleOrder(2)), 0);
        EXPECT_EQ(RowTexts("select * from tradeorder"), before);
    }
}

TEST_F(OrderStatementsTest, DuplicateOidFailsAndChangesNothing)
{
    CTBOrderItem first = SampleOrder(1);
    ASSERT_EQ(InsertOrder(m_db, L"", first), 1);
    const auto before = RowTexts("select * from tradeorder");
    daxtest::LogCapture log;
    CTBOrderItem again = SampleOrder(2);
    again.oid = first.oid;
    EXPECT_EQ(InsertOrder(m_db, L"", again), -2);
    EXPECT_EQ(RowTexts("select * from tradeorder"), before);
}

TEST_F(OrderStatementsTest, ReaderSkipsPackageIdAndCopesWithNulls)
{
    // '2 pcs' cannot become an integer and stays text in the column; reading it as a number takes
    // the leading digits, 2. The text '3' is converted to 3, and the null leaves its field like
    // that of a new record.
    ASSERT_EQ(m_db.ExecDML("insert into tradeorder(oid,package_id,num,order_expandid,dbstate) "
                           "values('5',77,'2 pcs',null,'3');"),
              1);
    const auto order = LoadOrder(L"5");
    ASSERT_TRUE(order);
    CTBOrderItem expected;
    expected.id = order->id;
    expected.oid = L"5";
    expected.num = 2;
    expected.dbstate = 3;
    EXPECT_TRUE(*order == expected);
}

} // namespace
