/*
 * Builds the signed texts of three simple waybill requests: two run under the seller's credential
 * entry and the template list under the program's own.
 */
#include "net/WaybillRequests.h"

#include "net/TopRequestText.h"

std::wstring BuildWaybillIiSearchRequest(const std::wstring& sellerNick,
                                         const CCredentialList& list)
{
    // The null argument stands where a function adding parameters could go; this method needs
    // none.
    return BuildShopTopRequest(sellerNick, L"cainiao.waybill.ii.search", nullptr, list);
}

std::wstring BuildCloudPrintStdTemplatesGetRequest(const CCredentialList& list)
{
    return BuildAppTopRequest(L"cainiao.cloudprint.stdtemplates.get", nullptr, list);
}

std::wstring BuildWaybillIiCancelRequest(const std::wstring& sellerNick, const std::wstring& cpCode,
                                         const std::wstring& waybillCode,
                                         const CCredentialList& list)
{
    return BuildShopTopRequest(
        sellerNick, L"cainiao.waybill.ii.cancel",
        [&](CTOPRequestParams& params) {
            // Runs as a callback of BuildShopTopRequest, which supplies the parameter object.
            params.SetParam(L"cp_code", cpCode);
            params.SetParam(L"waybill_code", waybillCode);
        },
        list);
}
