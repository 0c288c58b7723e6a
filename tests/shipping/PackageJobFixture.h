#pragma once

// The package task jobs' fixture: the platform call fixture (loopback relay,
// shop "店铺", a fresh trade database) with helpers that store sub-orders and
// packages, script the relay per trade and read what the jobs wrote.

#include "common/StopEvent.h"
#include "db/SqlText.h"
#include "db/TidOidMap.h"
#include "tests/net/PlatformCallTestSupport.h"
#include "tests/support/RecordingJobSink.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace daxtest {

inline constexpr const char* kOfflineSend = "alibaba.ascp.logistics.offline.send";
inline constexpr const char* kQimenEvent = "taobao.qimen.event.produce";
inline constexpr const char* kWaybillCancel = "cainiao.waybill.ii.cancel";

inline daxfake::RelayAnswer SendConfirmed(int delayMs = 0)
{
    return {R"({"alibaba_ascp_logistics_offline_send_response":{"result":{"success":"true"}}})",
            200, delayMs};
}
inline daxfake::RelayAnswer SendNotConfirmed()
{
    return {R"({"alibaba_ascp_logistics_offline_send_response":{"result":{"success":"false"}}})"};
}
inline daxfake::RelayAnswer SendRefused()
{
    return {daxfake::FakePlatformRelay::ErrorAnswer(15, "Remote service error",
                                                    "isv.invalid-parameter", "运单号不符合规则")};
}
inline daxfake::RelayAnswer CancelAnswer(const char* result)
{
    return {std::string(R"({"cainiao_waybill_ii_cancel_response":{"cancel_result":")") + result +
            "\"}}"};
}

/// One stored sub-order: its id, status and refund status.
struct OrderRow {
    std::wstring oid;
    std::wstring status = L"WAIT_SELLER_SEND_GOODS";
    std::wstring refund = L"NO_REFUND";
};

/// One stored package.
struct PackageRow {
    int id = 0;
    std::vector<std::pair<std::wstring, std::wstring>> tidOids; ///< tidex in this order
    int isConsign = 0;
    int dbflag = 0;
    std::wstring account = kShop; ///< cainiao_username
    std::wstring tidex;           ///< used as it is when tidOids is empty
};

class PackageJobTest : public PlatformCallTest {
protected:
    void SetUp() override
    {
        PlatformCallTest::SetUp();
        ScriptSends({});
    }
    void AddTrade(const std::wstring& tid, const std::vector<OrderRow>& orders, int packageId = 0)
    {
        Exec(L"insert into trade(tid,seller_nick,status,dbmodified) values(" + SqlQuote(tid) +
             L"," + SqlQuote(kShop) + L",'WAIT_SELLER_SEND_GOODS','2026-01-01 00:00:00');");
        for (const auto& order : orders)
            Exec(L"insert into tradeorder(tid,oid,status,refund_status,package_id,seller_nick) "
                 L"values(" +
                 SqlQuote(tid) + L"," + SqlQuote(order.oid) + L"," + SqlQuote(order.status) + L"," +
                 SqlQuote(order.refund) + L"," + std::to_wstring(packageId) + L"," +
                 SqlQuote(kShop) + L");");
    }
    void AddPackage(const PackageRow& package)
    {
        std::wstring tidex = package.tidex;
        if (!package.tidOids.empty()) {
            CTidOidMap map;
            for (const auto& [tid, oid] : package.tidOids) {
                map.AddOid(tid, oid);
                Exec(L"insert into package_oid(dbflag,package_id,oid,tid,batch_id) values(0," +
                     std::to_wstring(package.id) + L"," + SqlQuote(oid) + L"," + SqlQuote(tid) +
                     L",1);");
            }
            tidex = map.ToJson();
        }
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
    void Exec(const std::wstring& sql) { ASSERT_GE(m_db.ExecDMLWide(sql), 0) << WideToUtf8A(sql); }

    /// Answers the platform's sends per trade id; trades not named are confirmed.
    void ScriptSends(std::map<std::string, daxfake::RelayAnswer> byTid)
    {
        m_relay.Respond(kOfflineSend, [byTid](const daxfake::RelayCall& call) {
            const auto found = byTid.find(call.params.at("tid"));
            return found == byTid.end() ? SendConfirmed() : found->second;
        });
    }
    /// The sends the relay saw: "tid|sub_tid" (sub_tid "-" when not sent).
    std::vector<std::string> SentTrades() const
    {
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
};

} // namespace daxtest
