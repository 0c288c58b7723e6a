#pragma once

// Answers of the platform's account, time, area and refund methods in their
// real envelopes, for the loopback relay's scripts. Written by hand, not by
// the program's JSON code.

#include "tests/fakes/JsonText.h"

#include <string>
#include <vector>

namespace daxfake {

/// "taobao.time.get" with "YYYY-MM-DD hh:mm:ss".
inline std::string TimeGetAnswer(const std::string& time)
{
    return "{\"time_get_response\":{\"time\":" + JsonText(time) + ",\"request_id\":\"t1\"}}";
}

struct FakeArea {
    long long id;
    int type;
    std::string name;
    long long parentId;
    std::string zip;
};

/// "taobao.areas.get": numbers as numbers, as the platform writes them.
inline std::string AreasGetAnswer(const std::vector<FakeArea>& areas)
{
    std::string list;
    for (const FakeArea& area : areas) {
        if (!list.empty())
            list += ",";
        list += "{\"id\":" + std::to_string(area.id) + ",\"type\":" + std::to_string(area.type) +
                ",\"name\":" + JsonText(area.name) +
                ",\"parent_id\":" + std::to_string(area.parentId) +
                ",\"zip\":" + JsonText(area.zip) + "}";
    }
    return "{\"areas_get_response\":{\"areas\":{\"area\":[" + list + "]},\"request_id\":\"a1\"}}";
}

/// "taobao.top.auth.token.create": the token is JSON written inside a string.
inline std::string TokenCreateAnswer(const std::string& tokenJson)
{
    return "{\"top_auth_token_create_response\":{\"token_result\":" + JsonText(tokenJson) +
           ",\"request_id\":\"k1\"}}";
}

/// "taobao.top.secret.get"; the secret as Base64 text.
inline std::string SecretGetAnswer(const std::string& secretBase64, int version)
{
    return "{\"top_secret_get_response\":{\"interval\":86400,\"max_interval\":172800,"
           "\"secret\":" +
           JsonText(secretBase64) + ",\"secret_version\":" + std::to_string(version) +
           ",\"app_config\":\"{}\",\"request_id\":\"s1\"}}";
}

/// "taobao.refunds.apply.get" with the given refund objects (JSON texts).
inline std::string RefundsApplyGetAnswer(const std::vector<std::string>& refunds, int totalResults)
{
    std::string list;
    for (const std::string& refund : refunds)
        list += (list.empty() ? "" : ",") + refund;
    return "{\"refunds_apply_get_response\":{\"refunds\":{\"refund\":[" + list +
           "]},\"total_results\":" + std::to_string(totalResults) + ",\"request_id\":\"p1\"}}";
}

/// "taobao.rp.refunds.agree" with the given mapping array (JSON text), or
/// none when empty.
inline std::string RefundsAgreeAnswer(const std::string& mappingArray)
{
    std::string body = "{\"rp_refunds_agree_response\":{\"msg\":\"ok\"";
    if (!mappingArray.empty())
        body += ",\"results\":{\"refund_mapping_result\":" + mappingArray + "}";
    return body + ",\"request_id\":\"r1\"}}";
}

} // namespace daxfake
