#pragma once

// The world of the gift account and express tests: the vendor server and the
// gift site on loopback, a gift client of the test's own (its own HTTP client
// and credential list), and a fresh gift database. The site knows the
// program's default gift app and the account pair "acckey"/"accsecret";
// ServeSite makes the vendor server name it for the next lookup.

#include "db/DatabaseFolders.h"
#include "db/GiftDB.h"
#include "goods/GiftBinding.h"
#include "goods/GiftSiteClient.h"
#include "tests/fakes/FakeGiftSite.h"
#include "tests/fakes/FakeVendorServer.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <string>

namespace daxtest {

/// An authorisation string the site accepts (after ServeSite).
inline constexpr const wchar_t* kGoodAuthString = L"礼品店:acckey:accsecret:S1";

class GiftBindWorld {
public:
    static constexpr const char* kServerUrlMethod = "dax.gift.serverurl.get";

    GiftBindWorld()
    {
        g_GiftAppKey.Set(kGiftDefaultAppKey);
        g_GiftAppSecret.Set(kGiftDefaultAppSecret);
        m_vendor.AddApp("main-key", "main-secret");
        m_site.AddApp("3", "9A4C2B7D0E3F9A4C2B7D0E3F1A5B6C8D");
        m_site.AddApp("acckey", "accsecret");
        m_credentials.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
        m_http.SetServerUrls(m_vendor.FirstUrl(), m_vendor.SecondUrl());
        m_folder = MakeTempDir("giftbind");
        SetDatabaseRootFolder(m_folder);
    }
    ~GiftBindWorld()
    {
        m_gift.close();
        SetDatabaseRootFolder({});
        std::filesystem::remove_all(m_folder);
        g_GiftAppKey.Set(kGiftDefaultAppKey);
        g_GiftAppSecret.Set(kGiftDefaultAppSecret);
    }
    GiftBindWorld(const GiftBindWorld&) = delete;
    GiftBindWorld& operator=(const GiftBindWorld&) = delete;

    void ServeSite() { ServeSite(m_site.ApiUrl()); }
    void ServeSite(const std::string& apiurl, const std::string& code = "S1")
    {
        m_vendor.First().Script(kServerUrlMethod,
                                {{daxfake::FakeGiftSite::ServerUrlAnswer(apiurl, code)}});
    }
    /// Points the client at the site without a binding (price list tests).
    void UseSite() { m_http.SetKindUrl(kDaxKindGift, m_site.ApiUrl()); }
    /// The site's next price list answer: the members of the list.
    void ScriptPriceList(const std::string& entries)
    {
        m_site.Relay().Script(daxfake::FakeGiftSite::kExpressList,
                              {{daxfake::FakeGiftSite::Answer(
                                  daxfake::FakeGiftSite::kExpressList,
                                  R"({"express_grade_price_info_list":[)" + entries + "]}")}});
    }

    GiftDialogServices Services()
    {
        return {&m_client, &m_gift, [this] { return m_gift.OpenOnce(L"tbgift", 102); }};
    }
    /// The userconfig row as "value|ivalue", or "none".
    std::wstring StoredConfig(const wchar_t* name, int key)
    {
        if (!m_gift.OpenOnce(L"tbgift", 102))
            return L"closed";
        std::wstring value;
        int ivalue = 0;
        if (m_gift.GetUserConfig(name, key, value, ivalue) == 0)
            return L"none";
        return value + L"|" + std::to_wstring(ivalue);
    }

    daxfake::FakeVendorServer m_vendor;
    daxfake::FakeGiftSite m_site;
    CCredentialList m_credentials;
    CDaxHttpClient m_http;
    GiftSiteClient m_client{m_http, m_credentials};
    CGiftDB m_gift;
    std::filesystem::path m_folder;
};

/// Price list entries in the site's form.
inline std::string PriceEntry(const std::string& type, const std::string& code,
                              const std::string& name, const std::string& price,
                              const std::string& goods)
{
    return R"({"type":")" + type + R"(","express_code":")" + code + R"(","express_name":")" + name +
           R"(","express_price":")" + price + R"(","desc":"desc-)" + code +
           R"(","goods_grade_price_info_list":[)" + goods + "]}";
}
inline std::string PriceGoods(const std::string& code, const std::string& name,
                              const std::string& price)
{
    return R"({"goods_code":")" + code + R"(","goods_name":")" + name + R"(","goods_price":")" +
           price + R"("})";
}

} // namespace daxtest
