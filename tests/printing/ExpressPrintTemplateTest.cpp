/*
 * Checks how express print templates are saved to and loaded from the database, starting from one
 * row that the fixture inserts with plain SQL. Saving updates that row by id and leaves its name
 * and position alone; saving and loading both return 1 when they reach the row and 0 when there is
 * none. Product type and service list share one column: saving packs them into a small XML text
 * with Base64 parts and loading unpacks them, so the round trip needs the two service info
 * functions to agree.
 */
#include "printing/ExpressPrintTemplate.h"

#include "common/Base64.h"
#include "common/TextConversion.h"
#include "db/UserTradeDB.h"
#include "tests/db/DbTestSupport.h"

namespace {

class ExpressPrintTemplateTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        // The id matches the one in Filled, because saving changes an existing row and does not
        // create one. The doubled quotes are SQL for a single quote in the name.
        ASSERT_GT(m_db.ExecInsert("insert into custom_express_print_templates(id,name,position,"
                                  "print_splitchar) values(7,'圆通''模板',3,',');"),
                  0);
    }
    std::vector<std::string> Rows(const std::string& sql) { return daxtest::JoinedRows(m_db, sql); }
    CUserTradeDB m_db;
};

_tag_ExpressPrintTemplate Filled()
{
    _tag_ExpressPrintTemplate t;
    t.id = 7;
    t.state = 1;
    t.name = L"ignored on save";
    t.seller_nick = L"店铺";
    t.user_id = L"99";
    t.logistics_name = L"圆通";
    t.cp_code = L"YTO";
    t.template_url = L"http://t/1";
    t.template_id = L"101";
    t.template_name = L"一联";
    t.branch_code = L"B1";
    t.branch_name = L"西湖";
    t.branch_status = 1;
    t.allocated_quantity = 2;
    t.cancel_quantity = 3;
    t.print_quantity = 4;
    t.quantity = 5;
    t.segment_code = L"S";
    t.shipp_address_detail = L"文一路\\1号";
    t.shipp_address_province = L"浙江省";
    t.shipp_address_city = L"杭州市";
    t.shipp_address_district = L"西湖区";
    t.shipp_address_town = L"古荡";
    t.sender_mobile = L"138";
    t.sender_name = L"O'Brien";
    t.sender_phone = L"0571";
    t.printer_name = L"打印机";
    t.print_trade_info = L"<x/>";
    t.print_trade_keys = 0x10 | 0x80;
    t.print_splitchar = L";";
    t.product_type = L"标准快递";
    t.service_list = L"[{\"code\":\"SVC\"}]";
    return t;
}

} // namespace

TEST_F(ExpressPrintTemplateTest, SavedTemplateLoadsBackWithNameAndPositionUntouched)
{
    const _tag_ExpressPrintTemplate saved = Filled();
    EXPECT_EQ(SaveExpressPrintTemplate(m_db, saved), 1);
    EXPECT_EQ(Rows("select name,position,sender_name from custom_express_print_templates"),
              (std::vector<std::string>{"圆通'模板|3|O'Brien"}));

    _tag_ExpressPrintTemplate loaded;
    ASSERT_EQ(LoadExpressPrintTemplate(m_db, 7, loaded), 1);
    _tag_ExpressPrintTemplate expected = saved;
    expected.name = L"圆通'模板";
    // Filled leaves service_info empty; loading returns the stored XML there, beside the two
    // fields unpacked from it.
    expected.service_info = BuildExpressServiceInfo(saved.product_type, saved.service_list);
    EXPECT_EQ(loaded, expected);
}

TEST_F(ExpressPrintTemplateTest, MissingRowAndNegativeIdChangeNothing)
{
    _tag_ExpressPrintTemplate record = Filled();
    record.id = 8;
    const _tag_ExpressPrintTemplate before = record;
    EXPECT_EQ(LoadExpressPrintTemplate(m_db, 12, record), 0);
    EXPECT_EQ(record, before) << "the caller's record is left exactly as it was";

    record.id = -1;
    // The 0 is the only sign of a save without effect. Row 7 keeps the NULL seller_nick it was
    // inserted with.
    EXPECT_EQ(SaveExpressPrintTemplate(m_db, record), 0);
    EXPECT_EQ(Rows("select count(*) from custom_express_print_templates where seller_nick is "
                   "not null"),
              (std::vector<std::string>{"0"}));
}

TEST_F(ExpressPrintTemplateTest, ServiceInfoCarriesCodePage936Base64)
{
    // An empty part gets no element at all, so two empty parts leave just the outer tag.
    EXPECT_EQ(BuildExpressServiceInfo(L"", L""), L"<xml_data></xml_data>");
    // The text is turned into code page 936 before Base64, so these two characters are encoded
    // from 4 bytes, not from their UTF-8 form.
    const std::string gbk = WideToGbk(L"标准");
    EXPECT_EQ(BuildExpressServiceInfo(L"标准", L""),
              L"<xml_data><product_type>" + Base64EncodeToString(gbk.data(), gbk.size()) +
                  L"</product_type></xml_data>");

    const struct {
        const char* note;
        // Markup characters in the first row survive because Base64 keeps them out of the XML.
        std::wstring text;
        std::wstring productType;
        std::wstring serviceList;
    } cases[] = {
        {"both parts", BuildExpressServiceInfo(L"次日达", L"保价&<>"), L"次日达", L"保价&<>"},
        {"empty form", L"<xml_data></xml_data>", L"", L""},
        {"only the list", BuildExpressServiceInfo(L"", L"SVC"), L"", L"SVC"},
        {"not XML", L"<xml_data><product_type>", L"", L""},
        {"empty text", L"", L"", L""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // The old values show that both outputs are cleared, for a missing part as well as for
        // text that does not parse.
        std::wstring productType = L"old", serviceList = L"old";
        ReadExpressServiceInfo(row.text, productType, serviceList);
        EXPECT_EQ(productType, row.productType);
        EXPECT_EQ(serviceList, row.serviceList);
    }

    // Clearing both fields still stores the outer tag, not an empty text or NULL.
    _tag_ExpressPrintTemplate empty = Filled();
    empty.product_type.clear();
    empty.service_list.clear();
    ASSERT_EQ(SaveExpressPrintTemplate(m_db, empty), 1);
    EXPECT_EQ(Rows("select service_info from custom_express_print_templates where id=7"),
              (std::vector<std::string>{"<xml_data></xml_data>"}));
}
