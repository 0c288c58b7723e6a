/*
 * Trades a security token for a one-time token in a single platform call, with one function
 * building the request and the other sending it and reading the answer. A failed call or a refused
 * answer comes back as an empty string.
 */
#include "net/OnceToken.h"

#include "common/JsonReadHelpers.h"
#include "net/QimenCalls.h"
#include "net/TopRequestText.h"

std::wstring BuildOnceTokenGetRequest(const std::wstring& nick, const std::wstring& secToken,
                                      const CCredentialList& list)
{
    return BuildShopTopRequest(
        nick, L"taobao.top.once.token.get",
        [&](CTOPRequestParams& params) { params.SetParam(L"sec_token", secToken); }, list);
}

std::wstring GetOnceToken(const std::wstring& nick, const std::wstring& secToken,
                          const PlatformCallContext& context)
{
    JsonItemRef answer;
    if (ExecuteTopRequest(g_QimenErrorText, nick,
                          BuildOnceTokenGetRequest(nick, secToken, *context.credentials), nullptr,
                          answer, *context.top) != kApiOk)
        return {};
    const std::wstring resultCode = JsonGetString(answer, "result_code");
    if (resultCode == L"200")
        return JsonGetString(answer, "token");
    // The call itself went through here, so the refusal text is put together from the answer, as
    // in "500:some message".
    g_QimenErrorText.Set(resultCode + L":" + JsonGetString(answer, "result_msg"));
    return {};
}
