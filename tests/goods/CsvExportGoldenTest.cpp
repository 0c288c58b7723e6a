// Each export kind writes every one of its fields, with their captions as
// header names, for a small trade database whose values carry quotes, TABs,
// line breaks, a character beyond the BMP and 19-digit ids; the files must
// equal the golden files in tests/data/goods/ byte for byte. A key that names
// no record adds no line. DAX_WRITE_GOLDEN=1 rewrites the golden files (read
// them cell by cell before committing).

#include "db/OrderStatements.h"
#include "goods/CsvExportJob.h"
#include "goods/ExportFieldTemplate.h"
#include "tests/db/TradeDBFolderTest.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace daxtest {
namespace {

// Texts spreadsheets trip over: a quote, a TAB, CR LF, U+1F600.
constexpr const char* kAwkward = "15\"屏\t笔记本\r\n第二行 \xF0\x9F\x98\x80";

// Fills the trade database before each test with one trade, two order lines and one parcel in a
// batch. The base SetUp comes first because the inserts go through its m_db. A failed ASSERT
// inside a helper leaves just that helper, so the later inserts still run, but googletest then
// skips the test body because SetUp failed.
class CsvExportGoldenTest : public TradeDBFolderTest {
protected:
    void SetUp() override
    {
        TradeDBFolderTest::SetUp();
        StoreTrade();
        StoreOrders();
        StorePackage();
    }

    /// Runs the export of every field of the kind over the keys and compares
    /// the file with the golden file of that name.
    void ExpectGolden(CsvExportKind kind, const CsvRowWriter& writer,
                      std::vector<std::wstring> keys, const char* golden)
    {
        CsvExportRequest request;
        request.path = m_root / golden;
        for (const std::wstring_view caption : CsvExportFieldCaptions(kind)) {
            // The size before the push is the next id, so the ids run 0, 1, 2 and so on, and each
            // id is the position of its caption in the kind's table.
            request.fieldIds.push_back(int(request.fieldIds.size()));
            request.headerNames.emplace_back(caption);
        }
        request.keys = std::move(keys);
        // The stop event stays unset and the progress callback is empty, so the run has to reach
        // Done.
        CStopEvent stop;
        ASSERT_EQ(RunCsvExport(request, writer, stop, {}), CsvExportResult::Done);
        const std::string written = Read(request.path);
        const std::filesystem::path goldenPath = GoldenDir() / golden;
        // The temporary stream is closed at the end of its statement, before the golden file is
        // read below. In this mode the comparison therefore sees the bytes just written and tells
        // nothing about the earlier golden file.
        if (std::getenv("DAX_WRITE_GOLDEN")) {
            std::filesystem::create_directories(goldenPath.parent_path());
            std::ofstream(goldenPath, std::ios::binary) << written;
        }
        const std::string expected = Read(goldenPath);
        // A golden file that cannot be opened reads as an empty string. Stopping here names the
        // absent path instead of reporting a difference in content.
        ASSERT_FALSE(expected.empty()) << goldenPath;
        // Comparing inside EXPECT_TRUE keeps the two UTF-16 texts, with their zero bytes, out of
        // the failure message.
        EXPECT_TRUE(written == expected) << "the export differs from " << goldenPath;
    }

private:
    static std::filesystem::path GoldenDir() { return TestDataDir() / "goods"; }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Exec(const std::string& sql) { ASSERT_GE(m_db.ExecDML(sql), 0) << sql; }
    static std::string Quoted(const std::string& text)
    {
        // Makes an SQL string literal: the text goes between apostrophes and each apostrophe
        // inside is doubled, so a'b becomes 'a''b'. Double quotes, TABs and line breaks pass
        // unchanged.
        std::string quoted = "'";
        for (char c : text)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }

    void StoreTrade()
    {
        Exec("insert into trade(tid,ordernum,received_payment,buyer_nick,encrypt_buyer_nick,"
             "receiver_city,receiver_name,receiver_mobile,pay_time,buyer_message,seller_memo,"
             "seller_flag,receiver_state,receiver_district,receiver_town,receiver_address,"
             "receiver_phone,seller_nick,payment,num_count,post_fee,discount_fee,total_fee,"
             "titles,num_iids,item_meal_names,outer_iids,outer_sku_ids,sku_properties_names,"
             "status,step_paid_fee,dbflag) values('3000000000000000001',2,'99.50','张三',"
             "'AAHx-nick','杭州市','李四','13800000000','2024-06-18 10:00:00'," +
             Quoted(kAwkward) +
             ",'A&B<C>',4,'浙江省','西湖区','文新街道','文三路 \"8\" 号','0571-88888888',"
             "'甲店','100.00',3,'5.00','0.50','105.00','杯子,桌子',"
             "'600000000000000001,600000000000000002','套餐一','P-001,P-002',"
             "'4400000000000000001','颜色:红','WAIT_SELLER_SEND_GOODS','10.00',0);");
    }
    void StoreOrders()
    {
        const wchar_t* fields = L"";
        CTBOrderItem order;
        order.oid = L"4000000000000000001";
        order.tid = L"3000000000000000001";
        // The same text as kAwkward, wide here because the order is stored through InsertOrder and
        // not through an SQL literal. U+1F600 is the UTF-8 sequence F0 9F 98 80 there.
        order.title = L"15\"屏\t笔记本\r\n第二行 \U0001F600";
        order.price = L"12.50";
        order.num = 2;
        order.num_iid = L"600000000000000001";
        order.outer_sku_id = L"4400000000000000001";
        order.sku_properties_name = L"颜色分类:\"红\"色;尺码:XL";
        order.item_meal_name = L"套餐一";
        order.payment = L"25.00";
        order.buyer_nick = L"张三";
        order.pic_path = L"https://img.example/1.jpg";
        order.seller_nick = L"甲店";
        order.status = L"WAIT_SELLER_SEND_GOODS";
        order.refund_status = L"NO_REFUND";
        order.outer_iid = L"P-001";
        order.item_meal_id = L"8000000000000000001";
        order.order_from = L"WAP,WAP";
        order.cid = L"50012345";
        order.sku_id = L"5000000000000000001";
        order.total_fee = L"25.00";
        order.discount_fee = L"0.00";
        order.adjust_fee = L"-1.00";
        order.refund_id = L"7000000000000000001";
        ASSERT_EQ(InsertOrder(m_db, fields, order), 1);
        // The waybill and the receiver come with packaging, after the download.
        Exec("update tradeorder set waybill_code='SF1234567890123',cp_code='SF',"
             "tradeinfo='李四 13800000000 \"杭州\"' where oid='4000000000000000001';");
        // No sales attributes: field 27 gives no cell, the row is shorter.
        CTBOrderItem plain;
        plain.oid = L"4000000000000000002";
        plain.tid = L"3000000000000000001";
        plain.title = L"桌子";
        plain.num = 1;
        ASSERT_EQ(InsertOrder(m_db, fields, plain), 1);
    }
    void StorePackage()
    {
        // The parcel below points at this row through batch_id 7. Its own columns hold no batch
        // name or batch creation time, so the export needs this row for those fields.
        Exec("insert into batchpackage(id,dbflag,name,created) values"
             "(7,0,'20240618-1','2024-06-18 09:00:00');");
        Exec("insert into packageinfo(id,batch_id,dbflag,cp_code,waybill_code,expressname,"
             "cainiao_username,receiver_city,receiver_name,receiver_mobile,buyer_messages,"
             "seller_memos,seller_flags,receiver_state,receiver_district,receiver_town,"
             "receiver_address,receiver_phone,seller_nick,buyer_nick,goods_num,titles,num_iids,"
             "tidex,outer_iids,sku_property_names,express_print_time) values(11,7,0,'SF',"
             "'SF1234567890123','顺丰速运','甲店:子账号','杭州市','李四','13800000000'," +
             Quoted(kAwkward) +
             ",'A&B<C>','4','浙江省','西湖区','文新街道','文三路 \"8\" 号','0571-88888888',"
             "'甲店','张三',3,'杯子,桌子','600000000000000001,600000000000000002',"
             "'[{\"tid\":\"3000000000000000001\"}]','P-001,P-002','颜色:红',"
             "'2024-06-18 11:00:00');");
    }
};

TEST_F(CsvExportGoldenTest, OrderLines)
{
    // The unknown key stands between two stored ones, so the golden file also shows that the run
    // goes on after a key without a record.
    ExpectGolden(CsvExportKind::OrderLines, OrderLineRowWriter(m_db),
                 {L"4000000000000000001", L"gone", L"4000000000000000002"}, "order_lines.csv");
}

TEST_F(CsvExportGoldenTest, Packages)
{
    // Parcel 11 is stored and 12 is not, so the file has the header and one row.
    ExpectGolden(CsvExportKind::Packages, PackageRowWriter(m_db), {L"11", L"12"}, "packages.csv");
}

TEST_F(CsvExportGoldenTest, Trades)
{
    // Here the unknown key comes first, so a miss before the first row is covered too.
    ExpectGolden(CsvExportKind::Trades, TradeRowWriter(m_db), {L"gone", L"3000000000000000001"},
                 "trades.csv");
}

TEST_F(CsvExportGoldenTest, ExchangeSlipsUntilTheSlipsRunOut)
{
    // Slips come from memory and not from the database, so the keys are empty strings and serve as
    // a count. With two slips and three keys, the third key finds no slip left and adds no line.
    ExchangeSlipValues slip;
    slip.orderNumbers = L"3000000000000000001,3000000000000000002";
    slip.orderCount = 2;
    slip.state = L"浙江省";
    slip.city = L"杭州市";
    slip.district = L"西湖区";
    slip.town = L"文新街道";
    slip.address = L"文三路 \"8\" 号";
    slip.name = L"李四";
    slip.mobile = L"13800000000";
    slip.phone = L"0571-88888888";
    slip.virtualNumber = L"13800000000-1234";
    slip.seller = L"甲店";
    slip.goodsCount = 3;
    slip.outerIids = L"P-001,P-002";
    slip.skuProperties = L"颜色:红";
    slip.goods = L"15\"屏\t笔记本\r\n第二行 \U0001F600";
    // The copy differs from the first slip in its order numbers and count, so the two rows of the
    // file can be told apart.
    ExchangeSlipValues second = slip;
    second.orderNumbers = L"3000000000000000003";
    second.orderCount = 1;
    ExpectGolden(CsvExportKind::ExchangeSlips, ExchangeSlipRowWriter({slip, second}),
                 {L"", L"", L""}, "exchange_slips.csv");
}

// A template saved from a kind's grid (rows moved, some unticked, names with
// markup characters, quotes and backslash-t) and loaded into a fresh grid of
// the kind gives every row its tick and name back, in the fresh grid's order.
TEST(ExportFieldTemplates, EveryKindRoundTripsItsTicksAndNames)
{
    for (const CsvExportKind kind : {CsvExportKind::ExchangeSlips, CsvExportKind::OrderLines,
                                     CsvExportKind::Packages, CsvExportKind::Trades}) {
        const auto captions = CsvExportFieldCaptions(kind);
        // The number of dots is the number of fields, which tells the kinds apart in a failure: 16
        // for exchange slips, 28 for order lines, 26 for packages and 32 for trades.
        SCOPED_TRACE(std::string(captions.size(), '.'));
        std::vector<ExportFieldRow> fresh;
        for (const std::wstring_view caption : captions)
            fresh.push_back({true, int(fresh.size()), std::wstring(caption)});
        // Reversing the rows makes a match by position fail: with 16 fields, the row of field 0
        // moves to place 15.
        std::vector<ExportFieldRow> saved(fresh.rbegin(), fresh.rend());
        for (size_t i = 0; i < saved.size(); ++i) {
            // Rows 0, 3, 6 and so on lose their tick, so both states are present and a load that
            // leaves the ticks alone is noticed.
            saved[i].checked = i % 3 != 0;
            // The index makes each name differ from the fresh caption. For i = 1 the name is the
            // caption in angle brackets, then an ampersand, "1" in quotes, a backslash with the
            // letter t, and 二.
            saved[i].name = L"<" + saved[i].name + L"> & \"" + std::to_wstring(i) + L"\"\\t二";
        }
        std::vector<ExportFieldRow> loaded = fresh;
        ASSERT_EQ(ApplyExportFieldTemplate(BuildExportFieldTemplate(saved), loaded),
                  TemplateLoad::Loaded);
        ASSERT_EQ(loaded.size(), fresh.size());
        for (size_t i = 0; i < loaded.size(); ++i) {
            // Undoes the reversal: fresh row i was saved at size - 1 - i. With 16 rows, fresh row
            // 0 is saved row 15, which is unticked because 15 is divisible by 3.
            const ExportFieldRow& want = saved[saved.size() - 1 - i];
            EXPECT_EQ(loaded[i].fieldId, int(i)) << "the order stays the fresh grid's";
            EXPECT_EQ(loaded[i].checked, want.checked) << i;
            EXPECT_EQ(loaded[i].name, want.name) << i;
        }
    }
}

} // namespace
} // namespace daxtest
