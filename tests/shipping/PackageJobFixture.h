/*
 * Keeps a small model of the platform beside the local database, so that a job's sends change what
 * later details calls answer. AddTrade stores a trade on both sides, a confirmed send puts its
 * sub-orders into the shipped set, and PlatformTrade builds the details from the two collections.
 * The relay's handlers and the helpers share this model under one mutex. SetUp installs both
 * handlers, so a test scripts the relay only where it needs another answer.
 */
#pragma once

// The package task jobs' fixture: the platform call fixture (loopback relay,
// shop "店铺", a fresh trade database) with helpers that store sub-orders and
// packages, script the relay per trade and read what the jobs wrote.

#include "common/StopEvent.h"
#include "db/SqlText.h"
#include "db/TidOidMap.h"
#include "tests/net/PlatformCallTestSupport.h"
#include "tests/support/RecordingJobSink.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace daxtest {

inline constexpr const char* kOfflineSend = "alibaba.ascp.logistics.offline.send";
inline constexpr const char* kQimenEvent = "taobao.qimen.event.produce";
inline constexpr const char* kWaybillCancel = "cainiao.waybill.ii.cancel";
inline constexpr const char* kFullinfo = "taobao.trade.fullinfo.get";

// The body must keep this exact spelling, because ScriptSends recognises a confirmed send by
// searching for the success text in it.
inline daxfake::RelayAnswer SendConfirmed(int delayMs = 0)
{
    return {R"({"alibaba_ascp_logistics_offline_send_response":{"result":{"success":"true"}}})",
            200, delayMs};
}
inline daxfake::RelayAnswer SendNotConfirmed()
{
    return {R"({"alibaba_ascp_logistics_offline_send_response":{"result":{"success":"false"}}})"};
}
// Unlike SendNotConfirmed, which is an ordinary answer with success false, this one carries an
// error code and a message.
inline daxfake::RelayAnswer SendRefused()
{
    return {daxfake::FakePlatformRelay::ErrorAnswer(15, "Remote service error",
                                                    "isv.invalid-parameter", "运单号不符合规则")};
}
// The result is pasted into the JSON unescaped, so pass plain text such as true or false.
inline daxfake::RelayAnswer CancelAnswer(const char* result)
{
    return {std::string(R"({"cainiao_waybill_ii_cancel_response":{"cancel_result":")") + result +
            "\"}}"};
}

/// One stored sub-order: its id, status and refund status.
struct OrderRow {
    std::wstring oid;
    // The defaults describe a sub-order that waits to be sent and has no refund, so a test can
    // write just the id.
    std::wstring status = L"WAIT_SELLER_SEND_GOODS";
    std::wstring refund = L"NO_REFUND";
};

/// One stored package.
struct PackageRow {
    int id = 0;
    std::vector<std::pair<std::wstring, std::wstring>> tidOids; ///< tidex in this order
    int isConsign = 0;
    // 1 marks a removed package; the row itself stays in packageinfo.
    int dbflag = 0;
    std::wstring account = kShop; ///< cainiao_username
    std::wstring tidex;           ///< used as it is when tidOids is empty
};

class PackageJobTest : public PlatformCallTest {
protected:
    void SetUp() override
    {
        PlatformCallTest::SetUp();
        // An empty script confirms each send. The base has to be set up first.
        ScriptSends({});
        // The trade is built when the call comes in, so trades added after SetUp are answered too.
        m_relay.Respond(kFullinfo, [this](const daxfake::RelayCall& call) {
            return daxfake::RelayAnswer{PlatformTrade(call.params.at("tid"))};
        });
    }
    // The package id is written to the sub-orders only; the package and its package_oid rows come
    // from AddPackage. No waybill code is stored, so a test that needs one sets it with an update.
    void AddTrade(const std::wstring& tid, const std::vector<OrderRow>& orders, int packageId = 0)
    {
        {
            // The lock ends before the inserts, because it guards the platform's model and not the
            // database.
            std::lock_guard lock(m_platformMutex);
            for (const auto& order : orders)
                m_platformOrders[WideToUtf8A(tid)].push_back(WideToUtf8A(order.oid));
        }
        Exec(L"insert into trade(tid,seller_nick,status,dbmodified) values(" + SqlQuote(tid) +
             L"," + SqlQuote(kShop) + L",'WAIT_SELLER_SEND_GOODS','2026-01-01 00:00:00');");
        for (const auto& order : orders)
            Exec(L"insert into tradeorder(tid,oid,status,refund_status,package_id,seller_nick) "
                 L"values(" +
                 SqlQuote(tid) + L"," + SqlQuote(order.oid) + L"," + SqlQuote(order.status) + L"," +
                 SqlQuote(order.refund) + L"," + std::to_wstring(packageId) + L"," +
                 SqlQuote(kShop) + L");");
    }
    /// Forgets every stored trade, here and at the platform.
    void ClearTrades()
    {
        // Rows in packageinfo and package_oid stay, so packages of earlier cases are still there
        // for a job without a filter.
        Exec(L"delete from trade;");
        Exec(L"delete from tradeorder;");
        std::lock_guard lock(m_platformMutex);
        m_platformOrders.clear();
        m_platformShipped.clear();
    }
    // Both counts are the number of pairs, even when pairs share a trade: {100,a1} and {100,a2}
    // store tidcount 2 and oidcount 2, which is what the jobs' lines then show.
    void AddPackage(const PackageRow& package)
    {
        std::wstring tidex = package.tidex;
        if (!package.tidOids.empty()) {
            CTidOidMap map;
            for (const auto& [tid, oid] : package.tidOids) {
                // The same pair feeds the JSON map and the package_oid row, so the two describe
                // the same content.
                map.AddOid(tid, oid);
                Exec(L"insert into package_oid(dbflag,package_id,oid,tid,batch_id) values(0," +
                     std::to_wstring(package.id) + L"," + SqlQuote(oid) + L"," + SqlQuote(tid) +
                     L",1);");
            }
            tidex = map.ToJson();
        }
        // The id shapes the other texts: package 3 gets the code P3, the waybill YT3 and the buyer
        // 买家3, which the tests expect in the log lines.
        const std::wstring id = std::to_wstring(package.id);
        Exec(L"insert into packageinfo(id,dbflag,type,batch_id,packagecode,cp_code,waybill_code,"
             L"cainiao_username,buyer_nick,seller_nick,tidcount,tidex,oidcount,is_consign,"
             L"consign_time) values(" +
             id + L"," + std::to_wstring(package.dbflag) + L",0,1,'P" + id + L"','YTO','YT" + id +
             L"'," + SqlQuote(package.account) + L",'买家" + id + L"'," + SqlQuote(kShop) + L"," +
             std::to_wstring(package.tidOids.size()) + L"," + SqlQuote(tidex) + L"," +
             std::to_wstring(package.tidOids.size()) + L"," + std::to_wstring(package.isConsign) +
             L",'');");
    }
    // A negative result fails the test with the SQL in the message, but the assertion leaves only
    // this function, so the caller goes on.
    void Exec(const std::wstring& sql) { ASSERT_GE(m_db.ExecDMLWide(sql), 0) << WideToUtf8A(sql); }

    /// Answers the platform's sends per trade id; trades not named are confirmed.
    /// A confirmed send ships its sub-orders (all of the trade without a
    /// list) in the platform's trades that the details call answers.
    void ScriptSends(std::map<std::string, daxfake::RelayAnswer> byTid)
    {
        // The map is captured by value, because the handler runs long after this call has
        // returned.
        m_relay.Respond(kOfflineSend, [this, byTid](const daxfake::RelayCall& call) {
            const std::string tid = call.params.at("tid");
            const auto found = byTid.find(tid);
            daxfake::RelayAnswer answer = found == byTid.end() ? SendConfirmed() : found->second;
            if (answer.body.find("\"success\":\"true\"") != std::string::npos) {
                std::lock_guard lock(m_platformMutex);
                const auto sub = call.params.find("sub_tid");
                if (sub == call.params.end())
                    for (const auto& oid : m_platformOrders[tid])
                        m_platformShipped.insert(oid);
                else
                    for (size_t at = 0; at <= sub->second.size();) {
                        // For "a1,a2" the first turn cuts at 2 and goes on at 3; the second finds
                        // no comma, takes the size 5 as the end and sets the position to 6, which
                        // ends the loop.
                        const size_t comma =
                            std::min(sub->second.find(',', at), sub->second.size());
                        m_platformShipped.insert(sub->second.substr(at, comma - at));
                        at = comma + 1;
                    }
            }
            // The shipped set is updated before the answer leaves, so a details call made after it
            // sees the new state.
            return answer;
        });
    }
    /// The platform's details of a trade: its stored sub-orders, each waiting
    /// or shipped as the confirmed sends left it.
    std::string PlatformTrade(const std::string& tid)
    {
        std::lock_guard lock(m_platformMutex);
        std::string orders;
        // A trade that was not added gives an empty list of sub-orders.
        for (const auto& oid : m_platformOrders[tid]) {
            const bool shipped = m_platformShipped.count(oid) > 0;
            orders += std::string(orders.empty() ? "" : ",") + "{\"oid\":\"" + oid +
                      "\",\"status\":\"" +
                      (shipped ? "WAIT_BUYER_CONFIRM_GOODS" : "WAIT_SELLER_SEND_GOODS") + "\"" +
                      (shipped ? ",\"consign_time\":\"2026-02-03 04:05:06\"" : "") + "}";
        }
        // The trade's own status stays waiting even when its sub-orders are all shipped; just the
        // sub-orders follow the sends.
        return "{\"trade_fullinfo_get_response\":{\"trade\":{\"tid\":\"" + tid +
               "\",\"status\":\"WAIT_SELLER_SEND_GOODS\",\"modified\":\"2026-02-03 04:05:06\","
               "\"orders\":{\"order\":[" +
               orders + "]}}}}";
    }
    /// The sends the relay saw: "tid|sub_tid" (sub_tid "-" when not sent).
    std::vector<std::string> SentTrades() const
    {
        // A send without a tid throws here, while one without sub_tid is normal and reads like
        // "100|-".
        std::vector<std::string> sent;
        for (const auto& params : Sent(kOfflineSend)) {
            const auto sub = params.find("sub_tid");
            sent.push_back(params.at("tid") + "|" + (sub == params.end() ? "-" : sub->second));
        }
        return sent;
    }
    int Scalar(const std::string& sql) { return m_db.execScalar(sql.c_str()); }

    RecordingSink m_sink;
    CStopEvent m_stop;
    std::mutex m_platformMutex;
    std::map<std::string, std::vector<std::string>> m_platformOrders; ///< by tid
    // Holds sub-order ids without their trade, so tests must not use one id in two trades.
    std::set<std::string> m_platformShipped;                          ///< oids
};

} // namespace daxtest
