/*
 * Checks both ends of a reachability query: the JSON text built from a filled query, and the
 * reading of the answer into a result code, a reason and an error text. The first test changes one
 * query step by step and compares the text after each change. The second runs a table of literal
 * answers through the reader, with the error text filled beforehand so that an untouched one can
 * be told from a rewritten one.
 */
#include "net/ReachableJudge.h"

#include "common/TextConversion.h"

#include <gtest/gtest.h>

namespace {

// The backslash in the receiver's detail and the character above U+FFFF in the town are there to
// exercise the text conversion.
ReachableJudgeQuery Query()
{
    ReachableJudgeQuery query;
    query.sender_city = L"杭州市";
    query.sender_detail = L"文一西路";
    query.sender_area = L"余杭区";
    query.sender_province = L"浙江省";
    query.receiver_city = L"北京市";
    query.receiver_detail = L"O'Brien\\路";
    query.receiver_area = L"朝阳区";
    query.receiver_province = L"北京";
    query.receiver_town = L"\x1F600镇";
    query.cp_code = L"ZTO";
    query.order_id = L"1001";
    return query;
}

} // namespace

TEST(ReachableJudgeTest, DataText)
{
    ReachableJudgeQuery query = Query();
    // The backslash comes out as a blank, U+1F600 as the four UTF-8 bytes F0 9F 98 80, and the
    // text ends with a line feed. Member order matters because the whole text is compared.
    const std::string plain =
        "{\"address_and_service_list\":[{\"object_id\":\"8\",\"receive_address\":{\"address_"
        "detail\":"
        "\"O'Brien "
        "路\",\"area_name\":\"朝阳区\",\"city_name\":\"北京市\",\"province_name\":\"北京\","
        "\"town_name\":\"\xF0\x9F\x98\x80镇\"},\"send_address\":{\"address_detail\":\"文一西路\","
        "\"area_name\":\"余杭区\",\"city_name\":\"杭州市\",\"province_name\":\"浙江省\"}}],"
        "\"cp_code\":\"ZTO\"}\n";
    EXPECT_EQ(WideToUtf8A(BuildReachableJudgeDataJson(query)), plain)
        << "no oaid: neither oaid nor order id";

    // With an oaid present, the order id 1001 set in Query() appears too.
    query.receiver_oaid = L"OA1";
    std::string text = WideToUtf8A(BuildReachableJudgeDataJson(query));
    EXPECT_NE(text.find("[{\"oaid\":\"OA1\",\"object_id\":\"8\",\"order_id\":\"1001\","),
              std::string::npos)
        << text;
    // An empty order id drops only its own member; the oaid stays.
    query.order_id.clear();
    text = WideToUtf8A(BuildReachableJudgeDataJson(query));
    EXPECT_NE(text.find("[{\"oaid\":\"OA1\",\"object_id\":\"8\",\"receive_address\""),
              std::string::npos)
        << text;
}

TEST(ReachableJudgeTest, AnswerReadings)
{
    // A refusal inside the array gives only the reason, while an interruption or one_error_info
    // also replaces the error text. The latter joins message and code: 参数错 and P1 give 参数错P1.
    const struct {
        const char* note;
        const char* answer;
        ApiResult code;
        const wchar_t* reason;
        const wchar_t* errorText; ///< what the caller's error text becomes
    } cases[] = {
        {"reachable", R"({"r":{"reachable_service_waybill_response_dto":[{"success":"true"}]}})",
         kReachable, L"", L"old"},
        {"not reachable",
         R"({"r":{"reachable_service_waybill_response_dto":[{"success":"false","error_message":"不可达"}]}})",
         kApiCancelled, L"不可达", L"old"},
        {"success in another letter case is not success",
         R"({"r":{"reachable_service_waybill_response_dto":[{"success":"TRUE","error_message":"x"}]}})",
         kApiCancelled, L"x", L"old"},
        {"success but the application is interrupted",
         R"({"r":{"reachable_service_waybill_response_dto":[{"success":"true",
             "interrupt_apply_waybill_code":"true","interrupt_reason":"停发"}]}})",
         kApiCancelled, L"停发", L"停发"},
        {"only the first element counts",
         R"({"r":{"reachable_service_waybill_response_dto":[{"success":"true"},{"success":"false"}]}})",
         kReachable, L"", L"old"},
        {"one error info",
         R"({"r":{"one_error_info":{"error_message":"参数错","error_code":"P1"}}})", kApiCancelled,
         L"参数错P1", L"参数错P1"},
        {"empty array and no error info", R"({"r":{"reachable_service_waybill_response_dto":[]}})",
         kApiCancelled, L"", L"old"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        std::wstring reason;
        CCallErrorText errorText;
        errorText.Set(L"old");
        const JsonItemRef answer(cJSON_Parse(row.answer), true);
        // cJSON_Parse gives null for malformed text, so a mistyped row stops the test here instead
        // of reaching the reader.
        ASSERT_NE(answer.Get(), nullptr);
        EXPECT_EQ(ReadReachableJudgeAnswer(answer, reason, errorText), row.code);
        EXPECT_EQ(reason, row.reason);
        EXPECT_EQ(errorText.Get(), row.errorText);
    }
}
