/*
 * Supplies the clients' addresses in three steps that must run in this order: the constructor
 * fills in the defaults, LoadApiClientSettings overwrites those that the file names, and
 * ApplyApiClientSettings hands the result to the global clients. Loading changes just the struct,
 * so the clients notice nothing until the settings are applied.
 */
#include "net/ApiClientSettings.h"

#include "common/TextConversion.h"
#include "net/AlibabaClient.h"
#include "net/DaxHttpClient.h"
#include "net/DoudianClient.h"
#include "net/PinduoduoClient.h"
#include "net/TaobaoClient.h"
#include "platform/PrivateProfile.h"

namespace {

constexpr const char* kSection = "endpoints";
constexpr size_t kValueCapacity = 1024;

// The vendor's server; only the host is a choice of the deployment.
#define DAX_VENDOR_HOST "api.orvanesoft.example"

// Serves both the narrow addresses and the wide product code. An empty text leaves value alone, so
// a key cannot be used to blank out a default.
template <typename Text>
void ReadText(Text& value, const char* key, const std::filesystem::path& file)
{
    std::string text = GetPrivateProfileString(kSection, key, "", kValueCapacity, file);
    if (text.empty())
        return;
    // The choice must be made at compile time: with a plain if, the wide assignment would also be
    // compiled for std::string and fail.
    if constexpr (std::is_same_v<Text, std::wstring>)
        value = Utf8ToWide(text);
    else
        value = std::move(text);
}

} // namespace

// The host macro is a string literal, which lets the compiler join it to the scheme and port.
// productCode has no default and stays empty unless the file gives "appver".
ApiClientSettings::ApiClientSettings()
    : topRelay("https://" DAX_VENDOR_HOST ":30004/top/rest"),
      topDaxRest("https://" DAX_VENDOR_HOST ":30004/dax/rest"),
      topTestGateway("http://" DAX_VENDOR_HOST ":30001/mockgw/gw?"),
      daxFirstServer("http://" DAX_VENDOR_HOST ":30002/dax/rest"),
      daxSecondServer("http://" DAX_VENDOR_HOST ":30003/dax/rest"),
      doudianRelay("https://" DAX_VENDOR_HOST ":30004/doudian/router"),
      alibabaRouter("http://" DAX_VENDOR_HOST ":30002/alibaba/router"),
      pinduoduoBase("https://" DAX_VENDOR_HOST ":30004")
{
}

void LoadApiClientSettings(ApiClientSettings& settings, const std::filesystem::path& file)
{
    ReadText(settings.topRelay, "toprelay", file);
    ReadText(settings.topDaxRest, "topdaxrest", file);
    ReadText(settings.topTestGateway, "toptestgateway", file);
    ReadText(settings.daxFirstServer, "daxfirst", file);
    ReadText(settings.daxSecondServer, "daxsecond", file);
    ReadText(settings.doudianRelay, "doudian", file);
    ReadText(settings.alibabaRouter, "alibaba", file);
    ReadText(settings.pinduoduoBase, "pinduoduo", file);
    ReadText(settings.productCode, "appver", file);
}

void ApplyApiClientSettings(const ApiClientSettings& settings)
{
    // Passed by position: relay, vendor REST path, test gateway. Swapping two would still compile.
    g_TaobaoClient.SetUrls({settings.topRelay, settings.topDaxRest, settings.topTestGateway});
    g_DaxRestClient.SetServerUrls(settings.daxFirstServer, settings.daxSecondServer);
    g_DaxRestClient.SetProductCode(settings.productCode);
    g_DoudianClient.SetUrl(settings.doudianRelay);
    g_AlibabaClient.SetUrl(settings.alibabaRouter);
    g_PddClient.SetBaseUrl(settings.pinduoduoBase);
}
