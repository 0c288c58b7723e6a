/*
 * Produces subscription text and writes the rows that the chain tests read back. A subscription
 * passes through SubscriptionJson, StoredSubscription and AddSubscriptionRow in that order, and a
 * test can put other text in place of the first step to get a broken one. The Add helpers paste
 * their arguments into SQL as they are, so arguments must not contain an apostrophe.
 */
#pragma once

// Trade-database rows behind the e-waybill template manager: waybill
// subscriptions of a shop (stored as the search answer's object, Base64),
// logistics companies and cloud-print templates.

#include "common/Base64.h"
#include "common/TextConversion.h"
#include "db/UserDB.h"

#include <string>

namespace daxtest {

/// A subscription object with `branches` branches of `addresses` addresses
/// each: branch codes "B0", "B1", ..., address details "<code>-街0", ...
inline std::string SubscriptionJson(const std::string& cpCode, int branches, int addresses)
{
    std::string json =
        R"({"cp_code":")" + cpCode +
        R"(","cp_type":"1","waybill_branch_account_cols":{"waybill_branch_account":[)";
    // Quantity and segment differ per branch so that tests can tell branches apart: branch 2 has
    // code B2, quantity 102 and segment S2.
    for (int b = 0; b < branches; ++b) {
        const std::string code = "B" + std::to_string(b);
        json += (b ? "," : "") + std::string(R"({"branch_code":")") + code +
                R"(","branch_name":"网点)" + std::to_string(b) +
                R"(","branch_status":"1","allocated_quantity":"10","cancel_quantity":"1",)"
                R"("print_quantity":"8","quantity":")" +
                std::to_string(100 + b) + R"(","segment_code":"S)" + std::to_string(b) +
                R"(","shipp_address_cols":{"address_dto":[)";
        for (int a = 0; a < addresses; ++a)
            json += (a ? "," : "") + std::string(R"({"province":"浙江省","city":"杭州市",)") +
                    R"("district":"西湖区","town":"古荡","detail":")" + code + "-街" +
                    std::to_string(a) + R"("})";
        // Closes the address array, its wrapper and the branch. With no addresses the array is
        // empty but the JSON stays valid.
        json += "]}}";
    }
    return json + "]}}";
}

// Encodes the bytes as given without checking that they are JSON, which lets a test store broken
// text in the normal form.
inline std::string StoredSubscription(const std::string& json)
{
    return WideToUtf8A(Base64EncodeToString(json.data(), static_cast<long long>(json.size())));
}

inline void AddSubscriptionRow(CUserDB& db, const std::string& nick, const std::string& cpCode,
                               const std::string& storedText)
{
    db.ExecDML("insert into cainiao_waybill(seller_nick,cp_code,cp_type,apply_subscription_info) "
               "values('" +
               nick + "','" + cpCode + "',1,'" + storedText + "');");
}

inline void AddCompany(CUserDB& db, const std::string& code, const std::string& name)
{
    db.ExecDML("insert into logistics_companies(code,name) values('" + code + "','" + name + "');");
}

// The type decides how the nick is used: the tests pass 1 with an empty nick for a standard
// template and 2 with the shop's nick for its own.
inline void AddCloudTemplate(CUserDB& db, int type, const std::string& nick,
                             const std::string& cpCode, const std::string& templateId,
                             const std::string& name)
{
    db.ExecDML("insert into cainiao_cloudprint_templates(type,seller_nick,cp_code,templateid,"
               "templatename,templateurl,waybill_type) values(" +
               std::to_string(type) + ",'" + nick + "','" + cpCode + "','" + templateId + "','" +
               name + "','http://t/" + templateId + "',1);");
}

} // namespace daxtest
