/*
 * Follows the API server addresses from their built-in defaults, through an ini file, into the
 * process-wide clients. One test takes each default URL apart, one loads a file over the defaults,
 * and one applies a filled settings object and reads the addresses back from the clients. Those
 * clients are globals shared by the whole test program, so the test that changes them first takes
 * a guard which writes addresses back when the test ends.
 */
#include "net/ApiClientSettings.h"

#include "net/AlibabaClient.h"
#include "net/DaxHttpClient.h"
#include "net/DoudianClient.h"
#include "net/PinduoduoClient.h"
#include "net/TaobaoClient.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace {

// "scheme://host:port/path" apart; empty parts when the address has another form.
struct UrlParts {
    std::string scheme, port, path;
};

UrlParts Split(const std::string& url)
{
    static const std::regex form(R"(^(https?)://[^/:]+:([0-9]+)(.*)$)");
    std::smatch match;
    if (!std::regex_match(url, match, form))
        return {};
    return {match[1], match[2], match[3]};
}

// The process-wide clients' addresses as the test found them, put back after it.
class ProcessClientsGuard {
public:
    // The braces fill TaobaoClientUrls in the order platform, vendor REST, test gateway; swapping
    // two reads would write them back to the wrong kinds.
    ProcessClientsGuard()
        : m_taobao{g_TaobaoClient.GetUrl(kTopKindPlatform), g_TaobaoClient.GetUrl(kTopKindDaxRest),
                   g_TaobaoClient.GetUrl(kTopKindTestGateway)},
          m_daxFirst(g_DaxRestClient.GetUrl(kDaxKindMain)),
          m_daxSecond(g_DaxRestClient.GetUrl(kDaxKindRelayedTrades)),
          m_productCode(g_DaxRestClient.ProductCode()),
          m_doudian(g_DoudianClient.GetUrl(kDoudianKind)), m_alibaba(g_AlibabaClient.GetUrl(0))
    {
    }
    // Runs at scope exit even when an expectation has failed, so later tests in the same process
    // do not inherit this test's addresses.
    ~ProcessClientsGuard()
    {
        g_TaobaoClient.SetUrls(m_taobao);
        g_DaxRestClient.SetServerUrls(m_daxFirst, m_daxSecond);
        g_DaxRestClient.SetProductCode(m_productCode);
        g_DoudianClient.SetUrl(m_doudian);
        g_AlibabaClient.SetUrl(m_alibaba);
        g_PddClient.SetBaseUrl("");
    }

private:
    TaobaoClientUrls m_taobao;
    std::string m_daxFirst, m_daxSecond;
    std::wstring m_productCode;
    std::string m_doudian, m_alibaba;
};

} // namespace

TEST(ApiClientSettings, DefaultsSpeakTheServersSchemesPortsAndPaths)
{
    const ApiClientSettings settings;
    const struct {
        const char* note;
        std::string url;
        UrlParts expected;
    } cases[] = {
        {"platform relay", settings.topRelay, {"https", "30004", "/top/rest"}},
        {"platform client's vendor REST", settings.topDaxRest, {"https", "30004", "/dax/rest"}},
        {"test gateway", settings.topTestGateway, {"http", "30001", "/mockgw/gw?"}},
        {"vendor first server", settings.daxFirstServer, {"http", "30002", "/dax/rest"}},
        {"vendor second server", settings.daxSecondServer, {"http", "30003", "/dax/rest"}},
        {"Doudian relay", settings.doudianRelay, {"https", "30004", "/doudian/router"}},
        {"Alibaba router", settings.alibabaRouter, {"http", "30002", "/alibaba/router"}},
        {"Pinduoduo relay: base only", settings.pinduoduoBase, {"https", "30004", ""}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // A default that does not fit the pattern yields empty parts and fails on scheme and port,
        // even in the Pinduoduo row, whose expected path is empty.
        const UrlParts parts = Split(row.url);
        EXPECT_EQ(parts.scheme, row.expected.scheme) << row.url;
        EXPECT_EQ(parts.port, row.expected.port) << row.url;
        EXPECT_EQ(parts.path, row.expected.path) << row.url;
    }
    EXPECT_TRUE(settings.productCode.empty());
}

TEST(ApiClientSettings, FileValuesReplaceDefaultsAndEmptyOnesKeepThem)
{
    const auto folder = daxtest::MakeTempDir("endpoints");
    const auto file = folder / "daxClient.ini";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // load. The same key under [system] carries another address, which shows that the section
    // counts and not just the key name.
    std::ofstream(file) << "[system]\ntoprelay=http://wrong-section/top/rest\n"
                        << "[endpoints]\n"
                        << "toprelay=https://relay.example:443/top/rest\n"
                        << "daxfirst=https://first.example/dax/rest\n"
                        << "daxsecond=\n"
                        << "doudian=http://127.0.0.1:8080/doudian/router\n"
                        << "appver=FW_GOODS-1000\n";
    ApiClientSettings settings;
    const ApiClientSettings defaults;
    LoadApiClientSettings(settings, file);
    EXPECT_EQ(settings.topRelay, "https://relay.example:443/top/rest");
    EXPECT_EQ(settings.daxFirstServer, "https://first.example/dax/rest") << "scheme is the file's";
    EXPECT_EQ(settings.daxSecondServer, defaults.daxSecondServer) << "empty value";
    EXPECT_EQ(settings.doudianRelay, "http://127.0.0.1:8080/doudian/router");
    EXPECT_EQ(settings.productCode, L"FW_GOODS-1000");
    EXPECT_EQ(settings.topDaxRest, defaults.topDaxRest) << "missing key";
    EXPECT_EQ(settings.alibabaRouter, defaults.alibabaRouter);

    // A missing file is no error for the caller: the load returns and the default address stays in
    // place.
    ApiClientSettings untouched;
    LoadApiClientSettings(untouched, folder / "missing.ini");
    EXPECT_EQ(untouched.topRelay, defaults.topRelay);
    std::filesystem::remove_all(folder);
}

TEST(ApiClientSettings, ApplyPointsEveryProcessClientAtItsAddress)
{
    // The guard needs a name: an unnamed temporary would be destroyed at the end of its own
    // statement, before the settings are applied.
    const ProcessClientsGuard guard;
    // Each address below differs from the others, so a value handed to the wrong client or the
    // wrong kind shows up as a mismatch.
    ApiClientSettings settings;
    settings.topRelay = "https://r/top/rest";
    settings.topDaxRest = "https://r/dax/rest";
    settings.topTestGateway = "http://g/mockgw/gw?";
    settings.daxFirstServer = "http://one/dax/rest";
    settings.daxSecondServer = "http://two/dax/rest";
    settings.doudianRelay = "https://d/doudian/router";
    settings.alibabaRouter = "http://a/alibaba/router";
    settings.pinduoduoBase = "https://p";
    settings.productCode = L"code";
    ApplyApiClientSettings(settings);

    EXPECT_EQ(g_TaobaoClient.GetUrl(kTopKindPlatform), "https://r/top/rest");
    EXPECT_EQ(g_TaobaoClient.GetUrl(kTopKindDaxRest), "https://r/dax/rest");
    EXPECT_EQ(g_TaobaoClient.GetUrl(kTopKindTestGateway), "http://g/mockgw/gw?");
    EXPECT_EQ(g_DaxRestClient.GetUrl(kDaxKindMain), "http://one/dax/rest");
    EXPECT_EQ(g_DaxRestClient.GetUrl(kDaxKindRelayedTrades), "http://two/dax/rest");
    EXPECT_EQ(g_DaxRestClient.ProductCode(), L"code");
    EXPECT_EQ(g_DoudianClient.GetUrl(kDoudianKind), "https://d/doudian/router");
    EXPECT_EQ(g_AlibabaClient.GetUrl(0), "http://a/alibaba/router");
    EXPECT_EQ(g_PddClient.GetUrl(0).rfind("https://p/", 0), 0u) << g_PddClient.GetUrl(0);
}
