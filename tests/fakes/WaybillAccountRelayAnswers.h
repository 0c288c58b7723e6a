#pragma once

// What the platform answers a seller who sets up an e-waybill template, in
// the services' wire formats: the seller's waybill subscriptions
// ("cainiao.waybill.ii.search": one company with one branch, which ships
// from one address), the standard cloud-print templates
// ("cainiao.cloudprint.stdtemplates.get": one of that company) and the
// logistics companies ("alibaba.ascp.logistics.cp.get", which name it).
// The search answers only a call made with a shop's session, as the
// service does.

#include "tests/fakes/FakePlatformRelay.h"

#include <string>

namespace daxfake {

struct FakeWaybillAccount {
    static constexpr const char* kCpCode = "YTO";
    static constexpr const char* kCompany = "圆通速递";
    static constexpr const char* kBranch = "杭州西湖网点";
    static constexpr const char* kAddress = "文一西路969号";
    static constexpr const char* kTemplate = "圆通标准面单";
};

inline std::string WaybillSearchAnswer()
{
    return std::string(
               R"({"cainiao_waybill_ii_search_response":{"waybill_apply_subscription_cols":)"
               R"({"waybill_apply_subscription_info":[{"cp_code":")") +
           FakeWaybillAccount::kCpCode +
           R"(","cp_type":"2","branch_account_cols":{"waybill_branch_account":[{)"
           R"("branch_code":"571001","branch_name":")" +
           FakeWaybillAccount::kBranch +
           R"(","branch_status":"1","allocated_quantity":"12","cancel_quantity":"1",)"
           R"("print_quantity":"10","quantity":"988","segment_code":"",)"
           R"("shipp_address_cols":{"address_dto":[{"province":"浙江省","city":"杭州市",)"
           R"("district":"西湖区","town":"","detail":")" +
           FakeWaybillAccount::kAddress +
           R"("}]},"service_info_cols":{"service_info_dto":[]}}]}}]}}})";
}

inline std::string StdTemplatesAnswer()
{
    return std::string(R"({"cainiao_cloudprint_stdtemplates_get_response":{"result":{"datas":)"
                       R"({"standard_template_result":[{"cp_code":")") +
           FakeWaybillAccount::kCpCode +
           R"(","standard_templates":{"standard_template_do":[{"standard_template_id":"101",)"
           R"("standard_template_name":")" +
           FakeWaybillAccount::kTemplate +
           R"(","standard_template_url":"http://cloudprint.cainiao.com/template/standard/101",)"
           R"("standard_waybill_type":"1"}]}}]},"success":"true"}}})";
}

inline std::string LogisticsCompaniesAnswer()
{
    return std::string(R"({"alibaba_ascp_logistics_cp_get_response":{"result":{"resource_list":)"
                       R"({"logistics_resource_d_t_o":[{"resource_code":")") +
           FakeWaybillAccount::kCpCode + R"(","resource_name":")" + FakeWaybillAccount::kCompany +
           R"(","reg_mail_no":"^[A-Za-z0-9]{12,}$"}]}}}})";
}

/// Serves the three calls on the relay.
inline void ServeWaybillAccounts(FakePlatformRelay& relay)
{
    relay.Respond("cainiao.waybill.ii.search", [](const RelayCall& call) {
        if (call.params.count("session") == 0)
            return RelayAnswer{FakePlatformRelay::ErrorAnswer(26, "Missing session")};
        return RelayAnswer{WaybillSearchAnswer()};
    });
    relay.Respond("cainiao.cloudprint.stdtemplates.get",
                  [](const RelayCall&) { return RelayAnswer{StdTemplatesAnswer()}; });
    relay.Respond("alibaba.ascp.logistics.cp.get",
                  [](const RelayCall&) { return RelayAnswer{LogisticsCompaniesAnswer()}; });
}

} // namespace daxfake
