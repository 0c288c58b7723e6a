#pragma once

// A fixture for the gift consignment: the consignment tests' relay, trade
// database and fixed clock, plus the loopback gift site, a fresh gift
// database, the shop "店铺" logged in with user id 99, and the gift panel's
// default express and sender. Trades are stored with two waiting sub-orders
// each ("<tid>-1", "<tid>-2").

#include "common/AppUserList.h"
#include "common/ManualResetEvent.h"
#include "common/StopEvent.h"
#include "db/GiftDB.h"
#include "goods/GiftConsignmentJob.h"
#include "goods/GiftSiteClient.h"
#include "tests/fakes/FakeGiftSite.h"
#include "tests/shipping/ConsignmentTestSupport.h"

#include <string>
#include <vector>

namespace daxtest {

/// A stored trade: a plain receiver keeps its oaid in the address ciphertext
/// column; an encrypted one has all four ciphertexts.
struct GiftTradeFixture {
    std::string tid{};
    std::string seller = "店铺";
    std::string tradeExpand{};
    bool encrypted = false;
    std::string receiver = "张三";
};

/// The gift panel's default express (prices 300 and 150) and sender.
inline GiftConsignmentParams SampleGiftConsignmentParams()
{
    GiftConsignmentParams params;
    params.express = {L"YTO-E", L"圆通礼品", L"纸巾", L"G1", L"说明", 300, 150};
    params.sender = {L"浙江省",    L"杭州市", L"西湖区",      L"文新街道",
                     L"文三路1号", L"王五",   L"13900000000", L"0571-1"};
    return params;
}

class GiftConsignmentTest : public ConsignmentTest {
protected:
    void SetUp() override
    {
        ConsignmentTest::SetUp();
        ASSERT_EQ(m_gift.Open(L"tbgift", 102), 1);
        g_GiftAppKey.Set(kGiftDefaultAppKey);
        g_GiftAppSecret.Set(kGiftDefaultAppSecret);
        m_site.AddApp(WideToUtf8A(kGiftDefaultAppKey), WideToUtf8A(kGiftDefaultAppSecret));
        m_http.SetKindUrl(kDaxKindGift, m_site.ApiUrl());
        m_users.AddAppUser(kShop, L"99", kAppTypeTradeShop, kAppUserActive, L"");
        m_params = SampleGiftConsignmentParams();
    }

    void AddGiftTrade(const GiftTradeFixture& trade)
    {
        const std::string enc = trade.encrypted ? "~" + trade.tid : "";
        const std::string sql =
            "insert into trade(tid,seller_nick,status,receiver_name,receiver_mobile,"
            "receiver_phone,receiver_address,receiver_state,receiver_city,receiver_district,"
            "receiver_town,buyer_nick,created,modified,trade_expand,encrypt_receiver_name,"
            "encrypt_receiver_mobile,encrypt_receiver_phone,encrypt_receiver_address) values(" +
            SqlQuote(trade.tid) + "," + SqlQuote(trade.seller) + ",'WAIT_SELLER_SEND_GOODS'," +
            SqlQuote(trade.receiver) +
            ",'138****0000','0571-2','文一路9号','浙江省','杭州市','西湖区','古荡街道','买家',"
            "'2023-11-01 10:00:00','2023-11-02 11:00:00'," +
            SqlQuote(trade.tradeExpand) + "," + SqlQuote(trade.encrypted ? enc + "name" : "") +
            "," + SqlQuote(trade.encrypted ? enc + "mobile" : "") + "," +
            SqlQuote(trade.encrypted ? enc + "phone" : "") + "," +
            SqlQuote(trade.encrypted ? enc + "address" : "OAID-" + trade.tid) + ");" +
            "insert into tradeorder(tid,oid,status) values(" + SqlQuote(trade.tid) + "," +
            SqlQuote(trade.tid + "-1") + ",'WAIT_SELLER_SEND_GOODS'),(" + SqlQuote(trade.tid) +
            "," + SqlQuote(trade.tid + "-2") + ",'WAIT_SELLER_SEND_GOODS');";
        ASSERT_GE(m_db.ExecDML(sql), 0) << sql;
    }

    /// Nothing but the trade "1": no parcel, no kept waybill, no trigger.
    void StartWithOrderOne()
    {
        ASSERT_GE(m_db.ExecDML("delete from trade;delete from tradeorder;delete from "
                               "waybill_uncancelled;drop trigger if exists fail_write;"),
                  0);
        ASSERT_GE(m_gift.ExecDML("delete from package;drop trigger if exists fail_write;"), 0);
        AddGiftTrade({"1"});
    }

    GiftConsignmentPeers Peers()
    {
        return {m_giftClient, m_users, m_context,
                [this] { return static_cast<CUserDB*>(&m_gift); }};
    }
    int Run(std::vector<std::wstring> tids)
    {
        m_params.tids = std::move(tids);
        return RunGiftConsignment(m_params, Peers(), {m_sink, m_stop, &m_cancel, nullptr});
    }

    /// The decoded parameters of the gift site's waybill calls, in order.
    std::vector<FormParams> WaybillCalls()
    {
        std::vector<FormParams> calls;
        for (const auto& call : m_site.Relay().Calls())
            if (call.params.at("method") == daxfake::FakeGiftSite::kWaybill) {
                EXPECT_TRUE(call.signatureValid);
                calls.push_back(call.params);
            }
        return calls;
    }
    std::vector<std::string> GiftRows(const std::string& sql) { return JoinedRows(m_gift, sql); }

    CGiftDB m_gift;
    daxfake::FakeGiftSite m_site;
    CDaxHttpClient m_http;
    GiftSiteClient m_giftClient{m_http, m_list};
    CAppUserList m_users;
    GiftConsignmentParams m_params;
    CStopEvent m_stop;
    ManualResetEvent m_cancel;
};

} // namespace daxtest
