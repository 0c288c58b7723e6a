/*
 * Checks how InsertPackages writes one package with its waybill to the database, and that it
 * writes the package as a whole or not at all. SetUp prepares a package of two trades and its
 * order rows, and Store passes it on with the items a test supplies. The tests then read the
 * tables back as text, columns joined by '|', and look at the totals, the error text and the
 * notice that reaches the relay. The package, totals and error text are shared by the Store calls
 * of one test, so results of an earlier call are still there at the next.
 */
#include "packages/PackageStore.h"

#include "common/Base64.h"
#include "common/TextConversion.h"
#include "tests/packages/PackageBuildFixture.h"

using daxtest::MakePackage;

namespace {

class PackageStoreTest : public daxtest::PackageBuildTest {
protected:
    // The base SetUp runs first because AddOrderRows needs what it prepares. The package has
    // trades T1 and T2 with two orders each, and their tradeorder rows must exist beforehand,
    // since storing updates them with the waybill.
    void SetUp() override
    {
        PackageBuildTest::SetUp();
        m_package = MakePackage({L"T1", L"T2"}, 2);
        m_package.batch_id = 5;
        m_package.cp_code = L"YTO";
        // The quote here and the one in the waybill number would break a statement that pasted the
        // texts in unescaped.
        m_package.expressname = L"圆'通";
        m_package.packagecode = L"T11234";
        m_settings.printer_name = L"打印机";
        m_settings.goods.print_trade_keys = 0x20;
        m_settings.goods.print_splitchar = L",";
        AddOrderRows(m_package);
    }
    // The "3" is the object id of the request. An item counts for the package only if it carries
    // the same id.
    PackageStoreResult Store(const std::vector<CloudPrintWaybillItem>& items)
    {
        return InsertPackages(m_db, m_package, L"3", items, m_settings, m_totals, m_error,
                              m_context);
    }
    CPackageInfo m_package;
    PackagePrintSettings m_settings;
    PackageTotals m_totals;
    std::wstring m_error;
};

// The print data holds a character that takes four bytes in UTF-8, so a conversion through a
// narrower character set would show up when the stored bytes are compared.
const CloudPrintWaybillItem kItem{L"3", L"YT'9", L"{\"t\":\"\x1F600\"}", L"P9"};

} // namespace

TEST_F(PackageStoreTest, PackageOfTwoTradesWritesItsRowsLinksOrdersLogAndOneNotice)
{
    ASSERT_EQ(Store({kItem}), PackageStoreResult::Stored);
    EXPECT_EQ(m_package.waybill_code, L"YT'9");
    const auto packages =
        Rows("select id,dbflag,batch_id,packagecode,waybill_code,parent_waybill_code,expressname,"
             "tidcount,oidcount,goods_num,is_consign,consign_time,express_printer_name,"
             "invoice_printer_name,package_memo from packageinfo");
    ASSERT_EQ(packages.size(), 1u);
    // The counts read 2 trades, 4 orders and 6 goods: both trades have one order of 1 piece and
    // one of 2. The fields after the 0 show that the package is stored without a consign time.
    EXPECT_EQ(packages[0], "1|0|5|T11234|YT'9|P9|圆'通|2|4|6|0||打印机||");
    const auto printData = Rows("select print_data,customarea_print_data from packageinfo")[0];
    // Base64 text never contains '|', so the first one in the row is the border between the two
    // columns.
    const std::string stored = printData.substr(0, printData.find('|'));
    EXPECT_EQ(Base64DecodeToBytes(stored), WideToUtf8A(kItem.print_data))
        << "the answer's UTF-8 bytes, characters outside GBK included";
    EXPECT_FALSE(printData.substr(printData.find('|') + 1).empty());

    EXPECT_EQ(Rows("select package_id,tid,oid,batch_id,dbflag from package_oid order by id"),
              (std::vector<std::string>{"1|T1|T1-1|5|0", "1|T1|T1-2|5|0", "1|T2|T2-1|5|0",
                                        "1|T2|T2-2|5|0"}));
    EXPECT_EQ(Rows("select oid,waybill_code,cp_code,logistics_company,package_id from tradeorder "
                   "order by id"),
              (std::vector<std::string>{"T1-1|YT'9|YTO|圆'通|1", "T1-2|YT'9|YTO|圆'通|1",
                                        "T2-1|YT'9|YTO|圆'通|1", "T2-2|YT'9|YTO|圆'通|1"}));
    EXPECT_EQ(Rows("select tid,oid,opertype,desc from oper_log order by id"),
              (std::vector<std::string>{"T1|T1-1|4|YT'9", "T1|T1-2|4|YT'9", "T2|T2-1|4|YT'9",
                                        "T2|T2-2|4|YT'9"}));
    EXPECT_EQ(m_totals.packageCount, 1);
    EXPECT_EQ(m_totals.orderCount, 4);
    EXPECT_EQ(m_totals.goodsTotal, 6);

    // The notice may arrive after Store has returned, so the test waits for it before reading. One
    // call must name both trades.
    ASSERT_TRUE(WaitForCalls(daxtest::kQimenEvents, 1));
    const auto sent = Sent(daxtest::kQimenEvents);
    ASSERT_EQ(sent.size(), 1u);
    const std::string& messages = sent[0].at("messages");
    EXPECT_NE(messages.find("\"tid\":\"T1\""), std::string::npos);
    EXPECT_NE(messages.find("\"tid\":\"T2\""), std::string::npos);
    EXPECT_NE(messages.find("QIMEN_CP_NOTIFY"), std::string::npos);
}

TEST_F(PackageStoreTest, AStatementRefusedMidwayRollsThePackageBack)
{
    // The trigger refuses the log row of T2-1. In the order seen in the previous test that is the
    // third of four, so there is earlier work to undo.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before insert on oper_log when new.oid='T2-1' "
                           "begin select raise(abort,'refused'); end;"),
              0);
    ASSERT_EQ(Store({kItem}), PackageStoreResult::Failed);
    EXPECT_EQ(Count("packageinfo"), "0");
    EXPECT_EQ(Count("package_oid"), "0");
    EXPECT_EQ(Count("oper_log"), "0");
    EXPECT_EQ(Rows("select count(*) from tradeorder where waybill_code is not null"),
              (std::vector<std::string>{"0"}));
    EXPECT_NE(m_error.find(L"YT'9"), std::wstring::npos) << "the number to cancel is named";
    // Totals count stored packages only, so a package that was rolled back adds nothing. The
    // number set on the package in memory is not undone.
    EXPECT_EQ(m_totals.packageCount, 0);
    EXPECT_EQ(m_package.waybill_code, L"YT'9") << "the row still shows the number";

    ASSERT_GE(m_db.ExecDML("drop trigger refuse;"), 0);
    ASSERT_EQ(m_db.ExecInsert("insert into sub_title(num_iid,sub_title) values('x','y');"), 1)
        << "no transaction was left open";
    EXPECT_EQ(m_relay.CallCount(daxtest::kQimenEvents), 0) << "no notice for a failed package";
}

TEST_F(PackageStoreTest, OnlyTheFirstItemOfTheRequestsObjectIsStored)
{
    // The foreign item comes first but has object id 8, so it is passed over. The second item has
    // the right id but comes after a match, so it is ignored.
    const CloudPrintWaybillItem foreign{L"8", L"OTHER", L"{}", L""};
    const CloudPrintWaybillItem second{L"3", L"SECOND", L"{}", L""};
    ASSERT_EQ(Store({foreign, kItem, second}), PackageStoreResult::Stored);
    EXPECT_EQ(Rows("select waybill_code from packageinfo"), (std::vector<std::string>{"YT'9"}));

    // Clearing the text first makes sure the message checked below comes from this call.
    m_error.clear();
    EXPECT_EQ(Store({foreign}), PackageStoreResult::NoItem);
    EXPECT_FALSE(m_error.empty());
    EXPECT_EQ(Count("packageinfo"), "1");
    EXPECT_EQ(m_totals.packageCount, 1);
}

TEST_F(PackageStoreTest, AnItemWithoutNumberOrPrintDataIsNoItemOfThePackage)
{
    // Both items carry the right object id, so it is the empty field alone that rules them out.
    const struct {
        const char* note;
        CloudPrintWaybillItem item;
    } cases[] = {
        {"no number", {L"3", L"", L"{}", L""}},
        {"no print data", {L"3", L"YT9", L"", L""}},
    };
    // The cases run on the same package and database, which works because a rejected item leaves
    // no trace in either.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_error.clear();
        EXPECT_EQ(Store({row.item}), PackageStoreResult::NoItem);
        EXPECT_EQ(m_error, kNoWaybillOfPackageText);
        EXPECT_EQ(m_package.waybill_code, L"");
        EXPECT_EQ(Count("packageinfo"), "0");
        EXPECT_EQ(Count("package_oid"), "0");
        // In SQL a comparison with NULL is not true, so orders that never had a waybill code are
        // not counted here.
        EXPECT_EQ(Rows("select count(*) from tradeorder where package_id>0 or waybill_code<>''"),
                  std::vector<std::string>{"0"});
        EXPECT_EQ(m_totals.packageCount, 0);
    }
    // The first item has a number but no print data. It must not end the search, because the next
    // one is usable.
    EXPECT_EQ(Store({cases[1].item, kItem}), PackageStoreResult::Stored)
        << "a usable item of the same object id after it";
    EXPECT_EQ(Rows("select waybill_code from packageinfo"), (std::vector<std::string>{"YT'9"}));
}

TEST_F(PackageStoreTest, TextsWithQuotesAndAnUnreadableTidexAreStoredSafely)
{
    m_package.buyer_nick = L"a'b\\c<&>";
    // The order links depend on this text being readable. When it is not, the package is still
    // stored and the text kept as it is, but package_oid gets no rows.
    m_package.tidex = L"not json";
    ASSERT_EQ(Store({kItem}), PackageStoreResult::Stored);
    EXPECT_EQ(Rows("select buyer_nick,tidex from packageinfo"),
              (std::vector<std::string>{"a'b\\c<&>|not json"}));
    EXPECT_EQ(Count("package_oid"), "0") << "nothing to link";
}
