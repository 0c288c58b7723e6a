/*
 * Checks how waybill answers become stored rows, from JSON to row structs and from row structs to
 * SQL. The read tests need no database: they parse literal JSON and look at the optional list that
 * comes back. The replace tests run the built SQL on the fixture's database, then read the table
 * back as joined text, so quoting, deletion scope and column values are judged by what was really
 * stored.
 */
#include "net/WaybillStoredRows.h"

#include "common/Base64.h"
#include "common/TextConversion.h"
#include "tests/db/TradeDBFolderTest.h"

#include <gtest/gtest.h>

namespace {

// cJSON_Parse returns null for text that is not JSON, so a test that depends on a real object has
// to check Get() itself, as SubscriptionRows does with the decoded text.
JsonItemRef Parsed(const char* text)
{
    return JsonItemRef(cJSON_Parse(text), true);
}

class WaybillStoredRowsTest : public daxtest::TradeDBFolderTest {
protected:
    // Gives one string per row with the columns joined by '|'. A NULL column shows as <null> and
    // an empty text as nothing, so the expected strings tell the two apart.
    std::vector<std::string> Rows(const std::string& sql) { return daxtest::JoinedRows(m_db, sql); }
};

} // namespace

TEST(WaybillStoredRowsReadTest, SubscriptionRows)
{
    // The three entries are a complete one, one with a non-numeric cp_type and one without
    // cp_code. A bad or missing field falls back to 0 or empty text and does not drop the row.
    const auto rows = ReadWaybillSubscriptionRows(Parsed(R"({"cainiao_waybill_ii_search_response":
        {"waybill_apply_subscription_cols":{"waybill_apply_subscription_info":[
          {"cp_code":"YTO","cp_type":"2","branch_account_cols":{}},
          {"cp_code":"ZTO","cp_type":"abc"},
          {"cp_type":""}]}}})"));
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].cp_code, L"YTO");
    EXPECT_EQ((*rows)[0].cp_type, 2);
    EXPECT_EQ((*rows)[1].cp_type, 0) << "non-numeric";
    EXPECT_EQ((*rows)[2].cp_code, L"") << "not the neighbour's";
    // The column holds the entry's own JSON in Base64. Decoding and parsing it again avoids tying
    // the test to the printer's spacing.
    const std::string printed =
        Base64DecodeToStringA(WideToUtf8A((*rows)[0].apply_subscription_info).c_str());
    const JsonItemRef object = Parsed(printed.c_str());
    ASSERT_NE(object.Get(), nullptr) << printed;
    EXPECT_NE(printed.find("branch_account_cols"), std::string::npos);

    // No value means the answer holds no such array, while an empty array gives an engaged, empty
    // list. Callers can thus tell a useless answer from a seller without subscriptions.
    EXPECT_FALSE(ReadWaybillSubscriptionRows(Parsed(R"({"r":{"total":0}})")).has_value());
    EXPECT_FALSE(
        ReadWaybillSubscriptionRows(Parsed(R"({"r":{"waybill_apply_subscription_info":{}}})"))
            .has_value())
        << "not an array";
    const auto empty =
        ReadWaybillSubscriptionRows(Parsed(R"({"r":{"waybill_apply_subscription_info":[]}})"));
    ASSERT_TRUE(empty.has_value()) << "an empty list is an answer: the seller has no subscription";
    EXPECT_TRUE(empty->empty());
}

TEST(WaybillStoredRowsReadTest, TemplateRows)
{
    // Nested templates are flattened into one row each, with the company's cp_code copied in: YTO
    // gives two rows, EMS none and ZTO one, so three in all.
    const auto rows = ReadStdTemplateRows(Parsed(R"({"cainiao_cloudprint_stdtemplates_get_response":
        {"result":{"datas":{"standard_template_result":[
          {"cp_code":"YTO","standard_templates":{"standard_template_do":[
             {"standard_template_id":"101","standard_template_name":"圆通一联","standard_template_url":"http://a","standard_waybill_type":"1"},
             {"standard_template_id":"102","standard_waybill_type":"x"}]}},
          {"cp_code":"EMS"},
          {"cp_code":"ZTO","standard_templates":{"standard_template_do":[{"standard_template_id":"201","standard_waybill_type":"6"}]}}]}}}})"));
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].cp_code, L"YTO");
    EXPECT_EQ((*rows)[0].templatename, L"圆通一联");
    EXPECT_EQ((*rows)[0].waybill_type, 1);
    EXPECT_EQ((*rows)[1].waybill_type, 0);
    EXPECT_EQ((*rows)[1].templateurl, L"");
    EXPECT_EQ((*rows)[2].cp_code, L"ZTO")
        << "the company without templates takes none of the next's";
    EXPECT_EQ((*rows)[2].waybill_type, 6);
    EXPECT_FALSE(ReadStdTemplateRows(Parsed(R"({"r":{}})")).has_value());
}

TEST_F(WaybillStoredRowsTest, ReplaceSubscriptionsOfOneSeller)
{
    const std::vector<WaybillSubscriptionRow> oldRows = {{L"OLD", 1, L"b2xk"}};
    // The nick carries a quote, which would end an SQL literal if left unescaped, and a single
    // backslash, which must come back as a single backslash.
    ASSERT_GE(m_db.ExecDMLWide(BuildReplaceWaybillSubscriptionsSql(L"it's a\\shop", oldRows)), 0);
    ASSERT_GE(m_db.ExecDMLWide(BuildReplaceWaybillSubscriptionsSql(L"other", oldRows)), 0);
    const std::vector<WaybillSubscriptionRow> rows = {{L"Y'TO\\", 2, L"e30="}, {L"ZTO", 0, L""}};
    ASSERT_GE(m_db.ExecDMLWide(BuildReplaceWaybillSubscriptionsSql(L"it's a\\shop", rows)), 0);
    // Row "other" comes first because it was inserted before the second replacement, which removed
    // just the first seller's OLD row.
    EXPECT_EQ(
        Rows("select seller_nick,cp_code,cp_type,apply_subscription_info from cainiao_waybill "
             "order by id"),
        (std::vector<std::string>{"other|OLD|1|b2xk",
                                  "it's a\\shop|Y'TO\\|2|e30=", "it's a\\shop|ZTO|0|"}));
}

TEST_F(WaybillStoredRowsTest, ReplaceTypeOneTemplatesOnly)
{
    // This type 2 row must survive both replacements. The columns not named here stay NULL, which
    // is why the first expected row shows <null>.
    ASSERT_GE(m_db.ExecDML("insert into cainiao_cloudprint_templates(type,seller_nick,cp_code,"
                           "templateid) values(2,'shop','YTO','own')"),
              0);
    // Puts in an OLD row that the next replacement has to delete; without it a plain insert would
    // pass too.
    ASSERT_GE(m_db.ExecDMLWide(BuildReplaceStdTemplatesSql({{L"OLD", L"1", L"", L"", 0}})), 0);
    ASSERT_GE(
        m_db.ExecDMLWide(BuildReplaceStdTemplatesSql(
            {{L"YTO", L"101", L"圆通'一联\\", L"http://a", 1}, {L"ZTO", L"201", L"", L"", 6}})),
        0);
    // In the type 1 rows seller_nick and keys are empty texts, not NULL, hence the adjoining bars
    // in "1||YTO||101".
    EXPECT_EQ(Rows("select type,seller_nick,cp_code,keys,templateid,templatename,templateurl,"
                   "waybill_type from cainiao_cloudprint_templates order by id"),
              (std::vector<std::string>{"2|shop|YTO|<null>|own|<null>|<null>|<null>",
                                        "1||YTO||101|圆通'一联\\|http://a|1", "1||ZTO||201|||6"}));
}
