#pragma once

// The accounts of the API benches and a signed platform request of a trade.

#include "net/CredentialList.h"
#include "net/RequestParamsEx.h"

#include <string>

namespace daxbench {

inline constexpr const wchar_t* kShop = L"店铺";

inline CCredentialList& Credentials()
{
    static CCredentialList list;
    static const bool filled = [] {
        list.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
        list.AddCredentialEntry(kShop, L"shop-key", L"shop-secret", L"", L"shop-session", L"99",
                                L"shop-refresh", kCredentialTradeShop);
        list.AddCredentialEntry(kShop, L"dd-key", L"dd-secret", L"", L"dd-token", L"7", L"",
                                kCredentialDoudian);
        return true;
    }();
    (void)filled;
    return list;
}

/// A trade's full-information request, signed and joined as a form.
inline std::wstring TradeRequest()
{
    CTOPRequestParams params;
    params.Init(kCredentialTradeShop, kShop, L"taobao.trade.fullinfo.get", Credentials());
    params.SetParam(L"tid", L"4200000000000000");
    params.SetParam(L"fields", L"tid,status,payment,orders,receiver_name,receiver_address");
    std::wstring text;
    params.SignAndJoin(text, params.Credential().appSecret);
    return text;
}

} // namespace daxbench
