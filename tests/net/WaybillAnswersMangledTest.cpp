// The readers of the waybill, reachability and logistics answers take what
// the platform sends: damaged answers must not crash them.

#include "net/CloudPrintApplyJson.h"
#include "net/LogisticsCompanyRows.h"
#include "net/ReachableJudge.h"
#include "net/WaybillStoredRows.h"
#include "tests/support/MangledInput.h"

#include <gtest/gtest.h>

// Nothing is compared; the test passes if no reader brings the process down. Each copy goes
// through all five readers, not just the one its sample was written for, so they also meet trees
// of a foreign shape.
TEST(WaybillAnswersMangledTest, ReadersSurviveDamagedAnswers)
{
    const char* samples[] = {
        R"({"r":{"waybill_apply_subscription_info":[{"cp_code":"YTO","cp_type":"2"}]}})",
        R"({"r":{"standard_template_result":[{"cp_code":"YTO","standard_template_do":[{"standard_template_id":"1"}]}]}})",
        R"({"r":{"waybill_cloud_print_response":[{"object_id":"1","waybill_code":"Y","print_data":"{}"}]}})",
        R"({"r":{"reachable_service_waybill_response_dto":[{"success":"true","interrupt_apply_waybill_code":"true"}],"one_error_info":{"error_message":"m"}}})",
        R"({"r":{"logistics_resource_d_t_o":[{"resource_code":"EMS","resource_name":"E","reg_mail_no":"x"}]}})",
    };
    // Each sample gets its own seed, from 7 for the first to 11 for the fifth.
    unsigned seed = 7;
    for (const char* sample : samples) {
        daxtest::ForEachMangledCopy(sample, "{}[]\":,", 300, seed++, [](const std::string& text) {
            // Text that is no longer JSON parses to null and is passed on all the same, so the
            // readers must also cope with a reference that holds no tree.
            const JsonItemRef answer(cJSON_Parse(text.c_str()), true);
            ReadWaybillSubscriptionRows(answer);
            ReadStdTemplateRows(answer);
            CloudPrintApplyResponse response;
            ReadCloudPrintApplyAnswer(answer, response);
            std::wstring reason;
            CCallErrorText errorText;
            ReadReachableJudgeAnswer(answer, reason, errorText);
            ReadLogisticsCompanyRows(answer);
        });
    }
}
