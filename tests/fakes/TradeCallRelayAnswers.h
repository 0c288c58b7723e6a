#pragma once

// Answers of the platform's trade-level, item list and once-token methods in
// their real envelopes, for the loopback relay's scripts. Written by hand,
// not by the program's JSON code.

#include "tests/fakes/AccountRelayAnswers.h"
#include "tests/fakes/FakePlatformRelay.h"

#include <regex>
#include <string>
#include <vector>

namespace daxfake {

/// "taobao.trade.memo.update" / "taobao.trade.receivetime.delay".
inline std::string TradeModifiedAnswer(const std::string& responseName, long long tid,
                                       const std::string& modified)
{
    return "{\"" + responseName + "\":{\"trade\":{\"tid\":" + std::to_string(tid) +
           ",\"modified\":" + JsonText(modified) + "},\"request_id\":\"m1\"}}";
}

/// "taobao.trade.memo.add".
inline std::string MemoAddAnswer(long long tid, const std::string& created)
{
    return "{\"trade_memo_add_response\":{\"trade\":{\"tid\":" + std::to_string(tid) +
           ",\"created\":" + JsonText(created) + "},\"request_id\":\"m2\"}}";
}

/// The confirmation of a memo change ("taobao.trade.memo.update" or
/// "taobao.trade.memo.add") for the trade the call names.
inline std::string MemoChangedAnswer(const RelayCall& call,
                                     const std::string& time = "2023-11-15 08:00:00")
{
    const auto param = [&](const char* key) {
        const auto found = call.params.find(key);
        return found == call.params.end() ? std::string() : found->second;
    };
    const long long tid = std::stoll("0" + param("tid"));
    if (param("method") == "taobao.trade.memo.add")
        return MemoAddAnswer(tid, time);
    return TradeModifiedAnswer("trade_memo_update_response", tid, time);
}

/// One entry of the memo history; the stamp as the platform writes it
/// (milliseconds as a JSON number) unless given as raw JSON.
struct FakeMemoEntry {
    std::string timestampJson;
    std::string memo;
};

/// The platform's answer to a confirmed send of the logistics method
/// ("alibaba.ascp.logistics.offline.send", "taobao.logistics.dummy.send",
/// ...): the ascp calls confirm in "result", the dummy send in "shipping".
inline std::string SendConfirmedAnswer(const std::string& method)
{
    if (method == "taobao.logistics.dummy.send")
        return R"({"logistics_dummy_send_response":{"shipping":{"is_success":true}}})";
    std::string name = method;
    for (char& c : name)
        if (c == '.')
            c = '_';
    return "{\"" + name + "_response\":{\"result\":{\"success\":\"true\"}}}";
}

/// "taobao.trade.sellermemos.get".
inline std::string SellerMemosAnswer(const std::vector<FakeMemoEntry>& entries)
{
    std::string list;
    for (const FakeMemoEntry& entry : entries) {
        if (!list.empty())
            list += ",";
        list += "{\"operator\":\"客服\",\"timestamp\":" + entry.timestampJson +
                ",\"memo\":" + JsonText(entry.memo) + "}";
    }
    return "{\"trade_sellermemos_get_response\":{\"order_seller_memo\":[" + list +
           "],\"request_id\":\"s1\"}}";
}

struct FakeReceiver {
    std::string name;
    std::string mobile;
    std::string phone;
    std::string address;
    std::string privacyProtection; ///< "true", "false", or "" to leave it out
    /// The order the receiver belongs to; a tid of "" leaves the member out.
    std::string oaid = "OAID-1";
    std::string tid = "3021";
};

/// "taobao.top.oaid.decrypt": receivers under receiver_list.receiver.
inline std::string OaidDecryptAnswer(const std::vector<FakeReceiver>& receivers,
                                     const std::string& requestId = "oaid-req-1")
{
    std::string list;
    for (const FakeReceiver& r : receivers) {
        if (!list.empty())
            list += ",";
        list += "{\"oaid\":" + JsonText(r.oaid);
        if (!r.tid.empty())
            list += ",\"tid\":" + JsonText(r.tid);
        list += ",\"name\":" + JsonText(r.name) + ",\"mobile\":" + JsonText(r.mobile) +
                ",\"phone\":" + JsonText(r.phone) +
                ",\"state\":\"浙江省\",\"city\":\"杭州市\",\"district\":\"西湖区\"" +
                ",\"address_detail\":" + JsonText(r.address);
        if (!r.privacyProtection.empty())
            list += ",\"privacy_protection\":" + JsonText(r.privacyProtection);
        list += ",\"secret_no_expire_time\":\"2024-01-01 00:00:00\"}";
    }
    return "{\"top_oaid_decrypt_response\":{\"receiver_list\":{\"receiver\":[" + list +
           "]},\"request_id\":" + JsonText(requestId) + "}}";
}

/// A member of the order an OAID decryption asks for ("oaid", "tid"); empty
/// when its query_list does not name it.
inline std::string OaidQueryValue(const RelayCall& call, const std::string& key)
{
    const auto query = call.params.find("query_list");
    if (query == call.params.end())
        return "";
    const std::regex member("\"" + key + "\":\"([^\"]*)\"");
    std::smatch match;
    return std::regex_search(query->second, match, member) ? std::string(match[1]) : "";
}

/// The receiver as the platform answers it: of the order the call asks for.
inline FakeReceiver ForQueriedOrder(FakeReceiver receiver, const RelayCall& call)
{
    receiver.oaid = OaidQueryValue(call, "oaid");
    receiver.tid = OaidQueryValue(call, "tid");
    return receiver;
}

/// "taobao.top.secret.extend".
inline std::string SecretExtendAnswer(const std::string& secretNo, const std::string& expireTime)
{
    return "{\"top_secret_extend_response\":{\"result\":{\"secret_no\":" + JsonText(secretNo) +
           ",\"expire_time\":" + JsonText(expireTime) + "},\"request_id\":\"x1\"}}";
}

/// "taobao.top.once.token.get"; an empty token leaves the member out.
inline std::string OnceTokenAnswer(const std::string& resultCode, const std::string& resultMsg,
                                   const std::string& token)
{
    std::string result =
        "\"result_code\":" + JsonText(resultCode) + ",\"result_msg\":" + JsonText(resultMsg);
    if (!token.empty())
        result += ",\"token\":" + JsonText(token);
    return "{\"top_once_token_get_response\":{\"result\":{" + result + "},\"request_id\":\"o1\"}}";
}

/// "taobao.items.onsale.get" / "taobao.items.inventory.get" with items
/// numbered from firstId.
inline std::string ItemsAnswer(const std::string& responseName, int totalResults, int count,
                               long long firstId = 6000)
{
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (!list.empty())
            list += ",";
        list += "{\"num_iid\":" + std::to_string(firstId + i) + ",\"title\":\"宝贝" +
                std::to_string(i) +
                "\",\"approve_status\":\"onsale\",\"num\":10,\"price\":\"9.90\","
                "\"modified\":\"2023-11-14 10:00:00\",\"outer_id\":\"SKU-" +
                std::to_string(i) + "\"}";
    }
    return "{\"" + responseName + "\":{\"items\":{\"item\":[" + list +
           "]},\"total_results\":" + std::to_string(totalResults) + ",\"request_id\":\"i1\"}}";
}

} // namespace daxfake
