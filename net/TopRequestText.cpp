/*
 * Turns a method name and a parameter callback into signed request text. The builders differ only
 * in how they pick the credential; FillAndSign then does the rest. An empty result means that no
 * credential was found, and the senders in TaobaoClient turn it into kApiNoLoginData.
 */
#include "net/TopRequestText.h"

namespace {

std::wstring FillAndSign(CTOPRequestParams& params, const TopParamsFiller& fill)
{
    // Calling an empty std::function would throw, so a method without parameters may pass none.
    if (fill)
        fill(params);
    // Signing comes last, as a parameter set afterwards would be missing from the returned text.
    return params.SignedText();
}

} // namespace

std::wstring BuildTopRequest(int kind, const std::wstring& name, const wchar_t* method,
                             const TopParamsFiller& fill, const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.Init(kind, name, method, list))
        return {};
    return FillAndSign(params, fill);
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
    return FillAndSign(params, fill);
}
