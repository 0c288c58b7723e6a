#include "net/TopRequestText.h"

namespace {

std::wstring SignedText(CTOPRequestParams& params, const TopParamsFiller& fill)
{
    if (fill)
        fill(params);
    std::wstring text;
    params.SignAndJoin(text, params.Credential().appSecret);
    return text;
}

} // namespace

std::wstring BuildTopRequest(int kind, const std::wstring& name, const wchar_t* method,
                             const TopParamsFiller& fill, const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.Init(kind, name, method, list))
        return {};
    return SignedText(params, fill);
}

std::wstring BuildShopTopRequest(const std::wstring& sellerNick, const wchar_t* method,
                                 const TopParamsFiller& fill, const CCredentialList& list)
{
    return BuildTopRequest(kCredentialTradeShop, sellerNick, method, fill, list);
}

std::wstring BuildAppTopRequest(const wchar_t* method, const TopParamsFiller& fill,
                                const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.InitByAppKey(method, list))
        return {};
    return SignedText(params, fill);
}
