/*
 * Builds the parameter texts of the sending calls and of the company list. Each request builder
 * passes a lambda that sets its own parameters to a shared function, which returns the finished
 * text: BuildShopTopRequest for a seller's nick, BuildAppTopRequest where no shop is involved. The
 * package list and the identification codes are composed separately and go in as single parameter
 * values.
 */
#include "net/LogisticsRequests.h"

#include "common/JsonWriteHelpers.h"
#include "net/TopRequestText.h"

#include <json/value.h>

namespace {

constexpr const wchar_t* kIdentCodeFeatureTail = L";retailStoreId=1;retailStoreType=STORE";

} // namespace

std::wstring BuildConsignPkgsJson(const std::wstring& outSid, const std::wstring& companyCode)
{
    Json::Value package;
    JsonSetStringUtf8(package, "out_sid", outSid, L"");
    JsonSetStringUtf8(package, "company_code", companyCode, L"");
    // The parameter is a list even for one package. Number 123 with company EMS gives
    // [{"company_code":"EMS","out_sid":"123"}].
    Json::Value packages(Json::arrayValue);
    packages.append(std::move(package));
    return JsonValueToStringUtf8(packages);
}

std::wstring BuildIdentCodeFeature(const std::wstring& tid, const std::vector<std::wstring>& oids)
{
    std::wstring feature = L"identCode=";
    // For trade 7, the ids 11 and 12 give "identCode=11:1|12:1" and an empty list gives
    // "identCode=7:1", each followed by the fixed tail. The empty case arises when LoadTradeOids
    // finds no rows.
    if (oids.size() <= 1) {
        feature += tid + L":1";
    } else {
        for (size_t i = 0; i < oids.size(); ++i)
            feature += (i == 0 ? L"" : L"|") + oids[i] + L":1";
    }
    return feature + kIdentCodeFeatureTail;
}

std::wstring BuildLogisticsOfflineSendRequest(const std::wstring& sellerNick,
                                              const std::wstring& tid, const wchar_t* subTid,
                                              const std::wstring& outSid,
                                              const std::wstring& companyCode,
                                              const wchar_t* feature, const CCredentialList& list)
{
    return BuildShopTopRequest(
        sellerNick, L"alibaba.ascp.logistics.offline.send",
        [&](CTOPRequestParams& params) {
            params.SetParam(L"tid", tid);
            params.SetParam(L"sub_tid", subTid);
            params.SetParam(L"consign_pkgs", BuildConsignPkgsJson(outSid, companyCode));
            // Null on the first try of LogisticsOfflineSendWithIdentCodes, and the text of
            // BuildIdentCodeFeature on its repeat.
            params.SetParam(L"feature", feature);
        },
        list);
}

std::wstring BuildLogisticsDummySendRequest(const std::wstring& sellerNick, const std::wstring& tid,
                                            const CCredentialList& list)
{
    return BuildShopTopRequest(
        sellerNick, L"taobao.logistics.dummy.send",
        [&](CTOPRequestParams& params) { params.SetParam(L"tid", tid); }, list);
}

std::wstring BuildLogisticsSellerSendRequest(
    const std::wstring& sellerNick, const std::wstring& tid, const std::wstring& deliveryMobile,
    const std::wstring& deliveryName, const std::wstring& feature, const CCredentialList& list)
{
    return BuildShopTopRequest(
        sellerNick, L"alibaba.ascp.logistics.seller.send",
        [&](CTOPRequestParams& params) {
            params.SetParam(L"tid", tid);
            params.SetParam(L"delivery_mobile", deliveryMobile);
            params.SetParam(L"delivery_name", deliveryName);
            // Passed on as the caller wrote it; the identification codes of offline sending are
            // not added here.
            params.SetParam(L"feature", feature);
        },
        list);
}

std::wstring BuildLogisticsConsignResendRequest(const std::wstring& sellerNick,
                                                const std::wstring& tid, const std::wstring& outSid,
                                                const std::wstring& companyCode,
                                                const CCredentialList& list)
{
    return BuildShopTopRequest(
        sellerNick, L"alibaba.ascp.logistics.consign.resend",
        [&](CTOPRequestParams& params) {
            params.SetParam(L"tid", tid);
            // The same package form as in offline sending, now with the new number. No sub_tid
            // goes along, so a resend cannot be limited to some of the sub-orders.
            params.SetParam(L"consign_pkgs", BuildConsignPkgsJson(outSid, companyCode));
        },
        list);
}

std::wstring BuildLogisticsCpGetRequest(const CCredentialList& list)
{
    return BuildAppTopRequest(
        L"alibaba.ascp.logistics.cp.get",
        [](CTOPRequestParams& params) {
            // The filter is a JSON object written as text into one parameter, not a set of
            // parameters of its own.
            Json::Value request;
            JsonSetStringUtf8(request, "order_mode", L"offline");
            params.SetParam(L"logistics_resource_request", JsonValueToStringUtf8(request));
        },
        list);
}
