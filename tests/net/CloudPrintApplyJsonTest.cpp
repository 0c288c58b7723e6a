/*
 * Checks the waybill request in both directions: the JSON text built from a
 * CloudPrintApplyRequest, and the items read back out of an answer. The writing tests start from
 * one filled package, change part of it and look for a piece of the UTF-8 text. The reading test
 * passes literal answers to ReadCloudPrintApplyAnswer and compares code, item count and message.
 * No server is involved, and the tests share no state.
 */
#include "net/CloudPrintApplyJson.h"

#include "common/TextConversion.h"

#include <gtest/gtest.h>

namespace {

// Builds the base request. Sender and recipient are filled by position, so a new or moved member
// in those structs shifts the texts: the fifth sender value is an empty address part, the sixth
// the mobile, the seventh the name, and the recipient's last value is the tid.
CloudPrintApplyRequest OnePackage()
{
    CloudPrintApplyRequest request;
    request.cp_code = L"YTO";
    // Both extra texts are set so that the whole-text comparison fails if either of them ever gets
    // into the JSON.
    request.extra = L"not sent";
    // The apostrophe in the name shows that a quote of this kind passes through unescaped.
    request.sender = {L"杭州市", L"文一西路1号", L"余杭区", L"浙江省", L"",
                      L"138",    L"王'五",       L"",       L"",       L""};
    CloudPrintTradeOrderInfo info;
    info.object_id = L"1";
    info.order_channels_type = L"TB";
    info.trade_order_list = {L"1001"};
    info.package_info = {L"1", {{2, L"T恤"}}, 0, 0};
    info.recipient = {L"北京市", L"朝阳路", L"朝阳区", L"北京", L"",
                      L"139",    L"李四",   L"",       L"",     L"1001"};
    info.template_url = L"http://t";
    info.extra1 = L"not sent";
    request.trade_order_infos.push_back(info);
    return request;
}

// The default user id 99 fills in for packages that have none of their own, as the base package
// does.
std::string Written(const CloudPrintApplyRequest& request, const std::wstring& userId = L"99")
{
    return WideToUtf8A(BuildCloudPrintApplyJson(request, userId));
}

// cJSON_Parse gives null for malformed text, so a null Get() on the result means the text was not
// JSON.
JsonItemRef Parsed(const char* text)
{
    return JsonItemRef(cJSON_Parse(text), true);
}

} // namespace

// Compares the complete text, so it also fixes the member order, the final line feed, need_encrypt
// as the string "true" and the counts as plain numbers. Empty address parts are missing from it
// rather than written as "".
TEST(CloudPrintApplyJsonTest, WholeRequestText)
{
    EXPECT_EQ(
        Written(OnePackage()),
        "{\"cp_code\":\"YTO\",\"need_encrypt\":\"true\",\"sender\":{\"address\":{\"city\":"
        "\"杭州市\",\"detail\":\"文一西路1号\",\"district\":\"余杭区\",\"province\":\"浙江省\"},"
        "\"mobile\":\"138\",\"name\":\"王'五\"},\"trade_order_info_dtos\":[{\"object_id\":"
        "\"1\",\"order_info\":{\"order_channels_type\":\"TB\",\"trade_order_list\":"
        "[\"1001\"]},\"package_info\":{\"id\":\"1\",\"items\":[{\"count\":2,\"name\":"
        "\"T恤\"}],\"volume\":0,\"weight\":0},\"recipient\":{\"address\":{\"city\":"
        "\"北京市\",\"detail\":\"朝阳路\",\"district\":\"朝阳区\",\"province\":\"北京\"},"
        "\"mobile\":\"139\",\"name\":\"李四\"},\"template_url\":\"http://t\",\"user_id\":"
        "\"99\"}]}\n")
        << "a recipient without oaid carries no tid either";
}

// Each row alters a fresh base request and names the piece that must appear. Two kinds of
// emptiness differ here: an empty oaid or tid drops the member, while an empty list or address
// stays as a member with the value null.
TEST(CloudPrintApplyJsonTest, MembersLeftOutOrNull)
{
    const struct {
        const char* note;
        void (*change)(CloudPrintApplyRequest&);
        const char* expected; ///< a piece the text must hold
    } cases[] = {
        {"oaid and tid",
         [](CloudPrintApplyRequest& r) { r.trade_order_infos[0].recipient.oaid = L"OA"; },
         "\"name\":\"李四\",\"oaid\":\"OA\",\"tid\":\"1001\"}"},
        {"oaid without tid",
         [](CloudPrintApplyRequest& r) {
             // With oaid set but no tid, the object has to close right after oaid; the closing
             // brace in the expected piece is what proves the tid is absent.
             r.trade_order_infos[0].recipient.oaid = L"OA";
             r.trade_order_infos[0].recipient.tid.clear();
         },
         "\"name\":\"李四\",\"oaid\":\"OA\"}"},
        {"package without items",
         [](CloudPrintApplyRequest& r) { r.trade_order_infos[0].package_info.items.clear(); },
         "\"items\":null"},
        {"empty trade order list",
         [](CloudPrintApplyRequest& r) { r.trade_order_infos[0].trade_order_list.clear(); },
         "\"trade_order_list\":null"},
        {"sender address without any part", [](CloudPrintApplyRequest& r) { r.sender = {}; },
         "\"sender\":{\"address\":null}"},
        {"no package at all", [](CloudPrintApplyRequest& r) { r.trade_order_infos.clear(); },
         "\"trade_order_info_dtos\":null}"},
        {"own user id wins",
         [](CloudPrintApplyRequest& r) { r.trade_order_infos[0].user_id = L"7"; },
         "\"user_id\":\"7\""},
        {"outside GBK kept",
         [](CloudPrintApplyRequest& r) { r.trade_order_infos[0].recipient.name = L"\x1F600김"; },
         "\"name\":\"\xF0\x9F\x98\x80\xEA\xB9\x80\""},
        {"lone backslash blanked, pairs kept",
         [](CloudPrintApplyRequest& r) {
             r.trade_order_infos[0].recipient.detail = L"a\\b\\\\c\\\"";
         },
         "\"detail\":\"a b\\\\\\\\c\\\\\\\"\""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Starting again from the base keeps one row's change out of the next.
        CloudPrintApplyRequest request = OnePackage();
        row.change(request);
        const std::string text = Written(request);
        EXPECT_NE(text.find(row.expected), std::string::npos) << text;
        EXPECT_NE(Parsed(text.c_str()).Get(), nullptr) << "still JSON";
    }
}

// Two packages without a user id must both carry the one passed in, and must be written in list
// order.
TEST(CloudPrintApplyJsonTest, EveryPackageWithoutUserIdTakesTheAccounts)
{
    CloudPrintApplyRequest request = OnePackage();
    request.trade_order_infos.push_back(request.trade_order_infos[0]);
    request.trade_order_infos[1].object_id = L"2";
    // 555 differs from the default 99, so a match can come only from this argument.
    const std::string text = Written(request, L"555");
    size_t count = 0;
    // Counts matches by searching again from one character past the last hit until find reports
    // npos.
    for (size_t at = text.find("\"user_id\":\"555\""); at != std::string::npos;
         at = text.find("\"user_id\":\"555\"", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_LT(text.find("\"object_id\":\"1\""), text.find("\"object_id\":\"2\"")) << "list order";
}

// An answer counts as successful when at least one element carries a waybill number. Otherwise the
// code is kApiCancelled, the list is empty and the message is kEmptyWaybillAnswerText, whether the
// array is empty, missing or another JSON type.
TEST(CloudPrintApplyJsonTest, AnswerItemsOrEmptyAnswer)
{
    const struct {
        const char* note;
        const char* answer;
        ApiResult code;
        // Elements kept, not elements received: in the second row three arrive, but one has no
        // number and one a blank number, so 1 remains.
        size_t items;
    } cases[] = {
        {"two waybills",
         R"({"cainiao_waybill_ii_get_response":{"modules":{"waybill_cloud_print_response":[
             {"object_id":"1","waybill_code":"YT1","print_data":"  {\"a\":1} ","parent_waybill_code":""},
             {"object_id":"2","waybill_code":"YT2","print_data":"{}"}]}}})",
         kApiOk, 2},
        {"elements without a number are left out, a number without print data is kept",
         R"({"r":{"waybill_cloud_print_response":[
             {"object_id":"1","print_data":"{}"},
             {"object_id":"2","waybill_code":" ","print_data":"{}"},
             {"object_id":"3","waybill_code":"YT3","print_data":""}]}})",
         kApiOk, 1},
        {"no element carries a number",
         R"({"r":{"waybill_cloud_print_response":[{"object_id":"1","waybill_code":"","print_data":"{}"}]}})",
         kApiCancelled, 0},
        {"empty array", R"({"r":{"waybill_cloud_print_response":[]}})", kApiCancelled, 0},
        {"not an array", R"({"r":{"waybill_cloud_print_response":{"object_id":"1"}}})",
         kApiCancelled, 0},
        {"missing", R"({"r":{}})", kApiCancelled, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        CloudPrintApplyResponse response;
        EXPECT_EQ(ReadCloudPrintApplyAnswer(Parsed(row.answer), response), row.code);
        EXPECT_EQ(response.items.size(), row.items);
        EXPECT_EQ(response.message, row.code == kApiOk ? L"" : kEmptyWaybillAnswerText);
    }
    // Reads the first row's answer again to check the contents, which the loop compares only by
    // count.
    CloudPrintApplyResponse response;
    ReadCloudPrintApplyAnswer(Parsed(cases[0].answer), response);
    ASSERT_EQ(response.items.size(), 2u);
    EXPECT_EQ(response.items[0].object_id, L"1");
    EXPECT_EQ(response.items[0].waybill_code, L"YT1");
    EXPECT_EQ(response.items[0].print_data, L"{\"a\":1}") << "trimmed";
    EXPECT_EQ(response.items[1].parent_waybill_code, L"")
        << "a missing member is not taken from a neighbour";
}
