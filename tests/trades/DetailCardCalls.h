#pragma once

// The buyer card's decryption for the detail views' window tests: the OAID
// path on the loopback relay's client, the vendor path on the loopback vendor
// server, both with the test's credentials and trade database.

#include "db/UserDB.h"
#include "net/DaxDecrypt.h"
#include "net/ReceiverDecrypt.h"
#include "net/TradeLevelCalls.h"
#include "trades/TradeDetailCalls.h"

namespace daxtest {

inline PlatformCallContext DetailCallContext(CTaobaoClient& client, CCredentialList& list,
                                             CUserDB& db)
{
    PlatformCallContext context;
    context.top = &client;
    context.credentials = &list;
    context.tradeDB = [&db] { return &db; };
    return context;
}

inline void SetCardDecryptCalls(TradeDetailCalls& calls, CTaobaoClient& client, CDaxHttpClient& dax,
                                CCredentialList& list, CUserDB& db)
{
    calls.decryptByVendor = [&dax, &list](const std::vector<std::wstring>& values,
                                          std::vector<std::wstring>& outputs,
                                          ManualResetEvent* cancel) {
        return DecryptDataListByDax(values, outputs, dax, list, cancel);
    };
    calls.decryptByOaid = [&client, &list, &db](const TradeRecord& trade,
                                                std::vector<std::wstring>& outputs,
                                                ManualResetEvent* cancel) {
        return DecryptReceiverInfo(trade.seller_nick, trade.tid, trade.encrypt_receiver_address,
                                   &trade, trade.buyer_nick.c_str(), &trade, outputs,
                                   g_EndpointDecrypt, DetailCallContext(client, list, db), cancel);
    };
}

} // namespace daxtest
