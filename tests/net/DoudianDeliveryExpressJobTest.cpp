/*
 * Runs the delivery-express job with its three outside needs supplied as peers: finding the shop
 * of a trade, asking the platform, and reading the last error. The shop lookup is a small table in
 * a lambda, while the platform call goes through the real client to the fake relay. The job writes
 * its lines to a recording sink, and the tests compare the complete list from the start line to
 * the done or stopped line. DeliveryExpressLines, which turns an answer into text lines, is also
 * tested alone on parsed JSON.
 */
#include "net/DoudianDeliveryExpressJob.h"

#include "common/StopEvent.h"
#include "net/DoudianClient.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/net/ApiTestSupport.h"
#include "tests/support/RecordingJobSink.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using Texts = std::vector<std::wstring>;

namespace {

constexpr const char* kExpress = "logistics.getRecommendedAndDeliveryExpressByOrder";

// The reachability check against the relay's Doudian path: shop 抖店 holds
// trades D1 and D2 locally, D3 is unknown and "bad" fails to read.
class DeliveryExpressJobTest : public ::testing::Test {
protected:
    DeliveryExpressJobTest()
    {
        m_relay.AddApp("dd-key", "dd-secret");
        m_list.AddCredentialEntry(L"抖店", L"dd-key", L"dd-secret", L"", L"dd-token", L"7", L"",
                                  kCredentialDoudian);
        m_client.SetUrl(m_relay.Url("/doudian/router"));
        // The two ways to fail must stay apart: an empty optional leads to the "not in the local
        // data" line, an exception to the "reading failed" line, and neither ends the run.
        m_peers.findShop = [](const std::wstring& tid) -> std::optional<std::wstring> {
            if (tid == L"bad")
                throw std::runtime_error("disk I/O error");
            if (tid == L"D1" || tid == L"D2")
                return L"抖店";
            return std::nullopt;
        };
        // Captures the fixture, because the call needs its client and credential list; the peers
        // must not be used after the fixture is gone.
        m_peers.call = [this](const std::wstring& nick, const DoudianExpressQuery& query,
                              ManualResetEvent* cancel, JsonItemRef& json) {
            return LogisticsGetRecommendedExpress(nick, query, cancel, json, m_client, m_list);
        };
        m_peers.lastError = [] { return g_DoudianCallError.Get(); };
    }
    // The job returns 0 for a stopped run as well as for a finished one, so the lines are what
    // tells them apart. The sink belongs to the fixture and is not cleared here.
    Texts Run(std::vector<std::wstring> tids)
    {
        DoudianDeliveryExpressJob job{
            std::move(tids), {L"杭州市", L"文三路 1 号", L"西湖区", L"浙江省", L""}, L"YTO"};
        EXPECT_EQ(RunDoudianDeliveryExpressJob(job, m_peers, m_sink, m_stop, nullptr), 0);
        return m_sink.Texts();
    }

    FakePlatformRelay m_relay;
    CCredentialList m_list;
    daxtest::RecordingWaiter m_waiter;
    CDoudianClient m_client{nullptr, nullptr, &m_waiter};
    DeliveryExpressPeers m_peers;
    daxtest::RecordingJobSink m_sink;
    CStopEvent m_stop;
};

JsonItemRef Parse(const char* text)
{
    return JsonItemRef(cJSON_Parse(text), true);
}

} // namespace

TEST(DeliveryExpressLinesTest, FlagsAsBooleansOrTextsAndTheReason)
{
    // A flag counts when it is JSON true or the text true, whatever its case and surrounding
    // blanks; "yes" and the number 1 do not. A missing or false recommendation adds no word, and
    // the reason is joined to the last word without a space.
    const JsonItemRef answer = Parse(R"({"data":{"result":{"express_info_list":[
        {"express":"yuantong","is_deliverable":true,"is_shop_eBill":"TRUE","is_recommended":" True "},
        {"express":"zhongtong","is_deliverable":"false","is_shop_eBill":false,
         "undeliverable_reason":"超区"},
        {"express":"shunfeng","is_deliverable":"yes","is_shop_eBill":1}]}}})");
    EXPECT_EQ(DeliveryExpressLines(answer), (Texts{L"快递编码：yuantong  可达  已订购  推荐",
                                                   L"快递编码：zhongtong  不可达  未订购超区",
                                                   L"快递编码：shunfeng  不可达  未订购"}));
    // With no list, or with a text in its place, the result is empty, not an error line.
    EXPECT_TRUE(DeliveryExpressLines(Parse(R"({"data":{}})")).empty()) << "no list";
    EXPECT_TRUE(DeliveryExpressLines(Parse(R"({"express_info_list":"x"})")).empty());
}

TEST_F(DeliveryExpressJobTest, OneBlockPerOrderRedLinesForUnknownUnreadableAndRefused)
{
    // Two answers suffice for five ids: the blank id is skipped without a line, and D3 and bad end
    // before the platform is asked. The first answer therefore goes to D1 and the second to D2.
    m_relay.Script(
        kExpress,
        {{FakePlatformRelay::DoudianSuccessAnswer(
             R"({"express_info_list":[{"express":"yuantong","is_deliverable":true,)"
             R"("is_shop_eBill":true,"is_recommended":false}]})")},
         {FakePlatformRelay::DoudianErrorAnswer(50002, "业务错误", "isv.order", "订单不存在")}});
    const Texts lines = Run({L"D1", L"", L"D3", L"bad", L"D2"});
    EXPECT_EQ(lines, (Texts{kDeliveryExpressStartLine, L"订单号：D1成功",
                            L"快递编码：yuantong  可达  已订购", L"订单号：D3  本地数据不存在",
                            L"订单号：bad  读取本地数据失败",
                            L"订单号：D2失败，错误原因：" + g_DoudianCallError.Get(),
                            kDeliveryExpressDoneLine}));
    EXPECT_EQ(m_sink.lines[3].severity, LogSeverity::Error);
    EXPECT_EQ(m_sink.lines[1].severity, LogSeverity::Info);
    EXPECT_EQ(m_relay.CallCount(kExpress), 2);
    const auto call = m_relay.Calls().at(0);
    EXPECT_EQ(call.path, "/doudian/router");
}

TEST_F(DeliveryExpressJobTest, AStopEndsTheRunWithItsLines)
{
    // Set before the run starts, so no order is looked at: the cancel line stands where the order
    // blocks would be, and the stopped line replaces the done line.
    m_stop.Set();
    EXPECT_EQ(Run({L"D1", L"D2"}),
              (Texts{kDeliveryExpressStartLine, L"取消修改任务", kDeliveryExpressStoppedLine}));
    EXPECT_EQ(m_relay.CallCount(kExpress), 0);
}
