#pragma once

// The exchange-sheet builder's tests: the package fixture (loopback relay,
// shop "店铺", fresh trade database) plus an exchange template row with a
// sender, and a relay that decrypts each trade's receiver by its tid: plain
// receivers by default, virtual numbers or failures for chosen trades, and
// an optional delay per answer.

#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/packages/PackageBuildFixture.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace daxtest {

inline constexpr const char* kOaidDecrypt = "taobao.top.oaid.decrypt";
inline constexpr int kExchangeTemplateId = 5;

/// The tid of a decryption's query.
inline std::string QueriedTid(const daxfake::RelayCall& call)
{
    return daxfake::OaidQueryValue(call, "tid");
}

class ExchangeBuildTest : public PackageBuildTest {
protected:
    void SetUp() override
    {
        PackageBuildTest::SetUp();
        ASSERT_GT(m_db.ExecInsert(
                      "insert into custom_exchange_print_templates(id,state,name,position,"
                      "page_width,page_height,printer_name,client_left,client_top,picfilename,"
                      "printpic,sender_mobile,sender_name,sender_address,sender_city,"
                      "sender_district,sender_provice,sender_town) values(5,1,'顺丰纸单',1,"
                      "100,150,'纸单打印机',2,-1,'',0,'13900009999','王五','文一路1号','杭州市',"
                      "'西湖区','浙江省','文新街道');"),
                  0);
        m_relay.Respond(kOaidDecrypt, [this](const daxfake::RelayCall& call) {
            const std::string tid = QueriedTid(call);
            std::lock_guard lock(m_answerMutex);
            daxfake::RelayAnswer answer;
            answer.delayMs = m_delayMs;
            if (m_failing.count(tid)) {
                answer.body = daxfake::FakePlatformRelay::ErrorAnswer(
                    15, "Remote service error", "isv.oaid-invalid", "OAID已失效" + tid);
                return answer;
            }
            const auto mobile = m_mobiles.find(tid);
            answer.body = daxfake::OaidDecryptAnswer({daxfake::ForQueriedOrder(
                {"收件人" + tid,
                 mobile == m_mobiles.end() ? "1380000" + tid.substr(1) : mobile->second,
                 "0571-8888", "明文地址" + tid, ""},
                call)});
            return answer;
        });
    }

    void FailTid(const std::string& tid)
    {
        std::lock_guard lock(m_answerMutex);
        m_failing.insert(tid);
    }
    void SetMobile(const std::string& tid, const std::string& mobile)
    {
        std::lock_guard lock(m_answerMutex);
        m_mobiles[tid] = mobile;
    }
    void SetDelay(int ms)
    {
        std::lock_guard lock(m_answerMutex);
        m_delayMs = ms;
    }
    /// The tids decrypted, in call order.
    std::vector<std::string> DecryptedTids() const
    {
        std::vector<std::string> tids;
        for (const auto& call : m_relay.Calls())
            if (call.params.count("method") && call.params.at("method") == kOaidDecrypt)
                tids.push_back(QueriedTid(call));
        return tids;
    }

private:
    std::mutex m_answerMutex;
    std::set<std::string> m_failing;
    std::map<std::string, std::string> m_mobiles;
    int m_delayMs = 0;
};

} // namespace daxtest
