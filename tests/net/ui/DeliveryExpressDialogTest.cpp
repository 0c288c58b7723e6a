/*
 * Checks the window that asks Doudian which express companies can deliver a list of orders and
 * logs the result line by line. The job's order numbers are looked up in the local trade database,
 * the shop found there selects the credentials, and the query goes through the peers' call to the
 * fake relay. The test reads the log while the modal window is still open and closes it
 * afterwards.
 */
#include "db/UserTradeDB.h"
#include "net/DoudianClient.h"
#include "net/ui/DoudianLogisticsGetDeliveryExpressDlg.h"
#include "tests/db/DbTestSupport.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/net/ApiTestSupport.h"
#include "tests/ui/UiTestPump.h"
#include "ui/MarkupListCtrl.h"

#include <gtest/gtest.h>
#include <wx/button.h>

using daxfake::FakePlatformRelay;
using daxtest::CModalDriver;

namespace {

// The window over a trade database holding Doudian order D1 of shop 抖店,
// its calls going to the relay's Doudian path.
class DeliveryExpressDialogTest : public daxtest::DatabaseFolderTest {
protected:
    // The nick in the trade row and in the credential entry must match, since the query is made
    // under the order's shop.
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        ASSERT_GE(m_db.ExecDMLWide(L"insert into trade(tid,seller_nick) values('D1','抖店');"), 0);
        m_relay.AddApp("dd-key", "dd-secret");
        m_list.AddCredentialEntry(L"抖店", L"dd-key", L"dd-secret", L"", L"dd-token", L"7", L"",
                                  kCredentialDoudian);
        m_client.SetUrl(m_relay.Url("/doudian/router"));
        // Hands out a pointer to the fixture's own database, which therefore has to outlive the
        // dialog.
        m_context.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
    }

    CUserTradeDB m_db;
    FakePlatformRelay m_relay;
    CCredentialList m_list;
    daxtest::RecordingWaiter m_waiter;
    // Keeps the address of m_waiter, which is declared before it and so is destroyed after it.
    CDoudianClient m_client{nullptr, nullptr, &m_waiter};
    PlatformCallContext m_context;
};

} // namespace

TEST_F(DeliveryExpressDialogTest, LinesPerOrderAndTheWindowStaysOpen)
{
    m_relay.Script("logistics.getRecommendedAndDeliveryExpressByOrder",
                   {{FakePlatformRelay::DoudianSuccessAnswer(
                       R"({"express_info_list":[{"express":"yuantong","is_deliverable":"TRUE",)"
                       R"("is_shop_eBill":true,"is_recommended":true}]})")}});
    DeliveryExpressPeers peers;
    // Runs the real query function, but with the test's client and credential list.
    peers.call = [this](const std::wstring& nick, const DoudianExpressQuery& query,
                        ManualResetEvent* cancel, JsonItemRef& json) {
        return LogisticsGetRecommendedExpress(nick, query, cancel, json, m_client, m_list);
    };
    CDoudianLogisticsGetDeliveryExpressDlg dialog(nullptr, m_context, peers);
    dialog.SetStartDelay(1);
    // D1 is in the database and X'9 is not, so one run covers a success and a local failure.
    dialog.Job().tids = {L"D1", L"X'9"};
    dialog.Job().cpCode = L"YTO";
    std::vector<std::wstring> lines;
    wxString title;
    CModalDriver driver([&] {
        // The button reading 关闭 marks the end of the work; the log must also have caught up, or
        // lines would be missing from the copy.
        if (!dialog.ShowsEveryLine() || dialog.StopButton()->GetLabel() != wxString(L"关闭"))
            return false;
        title = dialog.GetTitle();
        for (int i = 0; i < dialog.LogList()->GetItemCount(); ++i)
            lines.push_back(dialog.LogList()->GetItemMarkup(i));
        dialog.Close();
        return true;
    });
    dialog.ShowModal();
    EXPECT_EQ(title, wxString(L"下载进度"));
    // Start line, D1's result, its one express company, the failure of X'9, and the closing line.
    ASSERT_EQ(lines.size(), 5u);
    auto has = [&](size_t i, const std::wstring& text) {
        return lines[i].find(text) != std::wstring::npos;
    };
    EXPECT_TRUE(has(0, kDeliveryExpressStartLine));
    EXPECT_TRUE(has(1, L"订单号：D1成功"));
    EXPECT_TRUE(has(2, L"快递编码：yuantong  可达  已订购  推荐"));
    EXPECT_TRUE(has(3, L"本地数据不存在")) << "an apostrophe in a tid is only a value";
    EXPECT_TRUE(has(4, kDeliveryExpressDoneLine));
    // X'9 failed at the local lookup, so D1 alone reached the relay.
    EXPECT_EQ(m_relay.CallCount("logistics.getRecommendedAndDeliveryExpressByOrder"), 1);
}
