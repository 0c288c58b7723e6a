#pragma once

// Shared by the gift supplementary-order tests: the loopback gift site (it
// also serves the vendor's address parser), a gift-site client on it, a
// fresh gift database, and the gift panel's default express and sender.

#include "db/GiftDB.h"
#include "goods/GiftSiteClient.h"
#include "tests/db/DbTestSupport.h"
#include "tests/fakes/FakeGiftSite.h"
#include "tests/shipping/SupplementTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace daxtest {

inline GiftExpressInfo SampleGiftExpress()
{
    return {L"YTO", L"圆通速递", L"纸巾", L"G-7", L"首重1kg", 350, 120};
}

inline SenderInfo SampleGiftSender()
{
    return {L"浙江省",        L"杭州市",  L"余杭区",      L"五常街道",
            L"文一西路 8 号", L"O'Brien", L"13911112222", L"0571-1"};
}

/// A request's decoded parameters.
using Params = std::map<std::string, std::string>;

class GiftSupplementTest : public DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        g_GiftAppKey.Set(kGiftDefaultAppKey);
        g_GiftAppSecret.Set(kGiftDefaultAppSecret);
        m_site.AddApp("3", "9A4C2B7D0E3F9A4C2B7D0E3F1A5B6C8D");
        m_site.AddApp("mainkey", "mainsecret");
        m_list.BuildAppCredentialList({{}, {}, {L"mainkey", L"mainsecret", L"0123456789abcdef"}});
        m_http.SetServerUrls(m_site.Relay().Url("/dax/rest"), m_site.Relay().Url("/dax/rest"));
        m_http.SetKindUrl(kDaxKindGift, m_site.ApiUrl());
        ServeAddressParser(m_site.Relay());
        ASSERT_EQ(m_gift.Open(L"tbgift", 102), 1);
    }
    /// The parameters of the waybill calls in call order, each signed right.
    std::vector<Params> WaybillCalls()
    {
        std::vector<Params> sent;
        for (const auto& call : m_site.Relay().Calls())
            if (call.params.count("method") &&
                call.params.at("method") == daxfake::FakeGiftSite::kWaybill) {
                EXPECT_TRUE(call.signatureValid);
                sent.push_back(call.params);
            }
        return sent;
    }
    std::vector<std::string> Rows(const std::string& sql) { return JoinedRows(m_gift, sql); }
    AddressParseFn Parser() { return AddressParserOf(m_http, m_list); }

    daxfake::FakeGiftSite m_site;
    CCredentialList m_list;
    CDaxHttpClient m_http;
    GiftSiteClient m_client{m_http, m_list};
    CGiftDB m_gift;
};

} // namespace daxtest
