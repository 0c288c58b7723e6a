/*
 * Builds the signed parameter texts that the dax client sends. The builders share one order:
 * initialise the parameters with method and credential, give up with an empty text if that fails,
 * add the parameters, and sign last, so that the text contains them all. The trade methods sign
 * with the seller's entry through Init, the others with the program's own through InitByAppKey.
 * ExecuteDaxRequest refuses an empty text, so a missing credential ends as an error message
 * instead of a request.
 */
#include "net/DaxRequests.h"

#include "net/RequestParamsEx.h"

namespace {

// The usage methods name the program's application "2"; the vendor's user
// id is not known to the program and is left out.
constexpr const wchar_t* kDaxAppId = L"2";

// A method under the program's own credential with one parameter of its own.
std::wstring SignedAppRequest(const wchar_t* method, const wchar_t* key, const std::wstring& value,
                              const CCredentialList& list)
{
    CDAXRequestParams params;
    if (!params.InitByAppKey(method, list))
        return {};
    params.SetParam(key, value);
    return params.SignedText();
}

} // namespace

std::wstring BuildDaxJdpTbTradesGetRequest(const std::wstring& sellerNick,
                                           const std::wstring& startModified, int pageNo,
                                           const CCredentialList& list)
{
    CDAXRequestParams params;
    if (!params.Init(kCredentialTradeShop, sellerNick, L"dax.jdptbtrades.get", list))
        return {};
    params.SetParam(L"seller_nick", sellerNick);
    params.SetParam(L"start_modified", startModified);
    params.SetParam(L"page_no", std::to_wstring(pageNo));
    // The count request below takes the same seller and start time, so a count of 170 means three
    // pages: 80, 80 and 10.
    params.SetParam(L"page_size", L"80");
    params.SetParam(L"order_by", L"asc");
    return params.SignedText();
}

std::wstring BuildDaxJdpTbTradesCountGetRequest(const std::wstring& sellerNick,
                                                const std::wstring& startModified,
                                                const CCredentialList& list)
{
    CDAXRequestParams params;
    if (!params.Init(kCredentialTradeShop, sellerNick, L"dax.jdptbtradescount.get", list))
        return {};
    params.SetParam(L"seller_nick", sellerNick);
    // Has to be the same start time as in the page requests, or the count describes a different
    // set of trades.
    params.SetParam(L"start_modified", startModified);
    return params.SignedText();
}

std::wstring BuildDaxTopApiUseGetRequest(const AppUserSession& login,
                                         const std::wstring& productCode,
                                         const CCredentialList& list)
{
    CDAXRequestParams params;
    if (!params.InitByAppKey(L"dax.topapiuse.get", list))
        return {};
    params.SetParam(L"username", login.nick);
    params.SetParam(L"userid", login.userId);
    params.SetParam(L"appenddate", login.loginLastTime);
    // This and the refresh token are login secrets, so the text should reach a log only in the
    // form RequestLogText returns.
    params.SetParam(L"access_token", login.session);
    params.SetParam(L"refresh_token", login.refreshToken);
    params.SetParam(L"appid", kDaxAppId);
    params.SetParam(L"appver", productCode);
    return params.SignedText();
}

std::wstring BuildDaxTopApiUseAddRequest(const std::wstring& userId,
                                         const TopApiCounterValues& counters,
                                         const CCredentialList& list)
{
    CDAXRequestParams params;
    if (!params.InitByAppKey(L"dax.topapiuse.add", list))
        return {};
    params.SetParam(L"userid", userId);
    params.SetParam(L"appid", kDaxAppId);
    // Names and values are paired by index alone, so both arrays must keep the same order.
    // Counters at zero are sent too, as "0".
    for (int i = 0; i < kTopApiCounterCount; ++i) {
        const std::string name = kTopApiCounterNames[i];
        // Widens the name char by char, which is correct only while the counter names are plain
        // ASCII.
        params.SetParam(std::wstring(name.begin(), name.end()), std::to_wstring(counters[i]));
    }
    return params.SignedText();
}

std::wstring BuildDaxAddressParseRequest(const std::wstring& text, const CCredentialList& list)
{
    return SignedAppRequest(L"dax.address.parse", L"context", text, list);
}

std::wstring BuildDaxDecryptBatchRequest(const std::wstring& dataList, const CCredentialList& list)
{
    // dataList is already serialised JSON, as DataListText makes it, and travels as one parameter
    // value.
    return SignedAppRequest(L"dax.open.decrypt.batch", L"data_list", dataList, list);
}
