#include "net/OnceToken.h"

#include "common/JsonReadHelpers.h"
#include "net/PendingCallServices.h"
#include "net/SignedRequestText.h"

std::wstring BuildOnceTokenGetRequest(const std::wstring& nick, const std::wstring& secToken,
                                      const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.Init(kCredentialTradeShop, nick, L"taobao.top.once.token.get", list))
        return {};
    params.SetParam(L"sec_token", secToken);
    return SignedRequestText(params);
}

std::wstring GetOnceToken(const std::wstring& nick, const std::wstring& secToken,
                          CTaobaoClient& client, const CCredentialList& list)
{
    JsonItemRef answer;
    if (ExecuteTopRequest(g_QimenErrorText, nick, BuildOnceTokenGetRequest(nick, secToken, list),
                          nullptr, answer, client) != kApiOk)
        return {};
    const std::wstring resultCode = JsonGetString(answer, "result_code");
    if (resultCode == L"200")
        return JsonGetString(answer, "token");
    g_QimenErrorText.Set(resultCode + L":" + JsonGetString(answer, "result_msg"));
    return {};
}
