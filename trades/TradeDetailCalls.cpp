/*
 * Decrypts the buyer details of a trade through a set of replaceable calls.
 * DefaultTradeDetailCalls binds them to the program's global clients, and DecryptBuyerCard picks
 * one of two decryption routes and returns values, result and error text together.
 */
#include "trades/TradeDetailCalls.h"

#include "net/DaxDecrypt.h"
#include "net/ReceiverDecrypt.h"
#include "net/TradeLevelCalls.h"

TradeDetailCalls DefaultTradeDetailCalls()
{
    TradeDetailCalls calls;
    calls.decryptByVendor = [](const std::vector<std::wstring>& values,
                               std::vector<std::wstring>& outputs, ManualResetEvent* cancel) {
        return DecryptDataListByDax(values, outputs, g_DaxRestClient, g_CredentialList, cancel);
    };
    calls.decryptByOaid = [](const TradeRecord& trade, std::vector<std::wstring>& outputs,
                             ManualResetEvent* cancel) {
        return DecryptReceiverInfo(trade.seller_nick, trade.tid, trade.encrypt_receiver_address,
                                   &trade, trade.buyer_nick.c_str(), &trade, outputs,
                                   g_EndpointDecrypt, DefaultPlatformCallContext(), cancel);
    };
    // The new number and its expiry time land in locals and are dropped; the caller gets only the
    // call's result.
    calls.extendNumber = [](const TradeRecord& trade, ManualResetEvent* cancel) {
        std::wstring secretNo, expireTime;
        return SecretExtend(trade.seller_nick, trade.tid, trade.encrypt_receiver_address, &trade,
                            &trade, secretNo, expireTime, DefaultPlatformCallContext(), cancel);
    };
    return calls;
}

BuyerCardAnswer DecryptBuyerCard(const TradeRecord& trade, const TradeDetailCalls& calls,
                                 ManualResetEvent* cancel)
{
    BuyerCardAnswer answer;
    // An encrypted receiver name selects the vendor route, which is given the five encrypted
    // fields. Without one, the whole trade goes to the other route.
    if (!trade.encrypt_receiver_name.empty()) {
        const std::vector<std::wstring> inputs{
            trade.encrypt_buyer_nick, trade.encrypt_receiver_name, trade.encrypt_receiver_address,
            trade.encrypt_receiver_mobile, trade.encrypt_receiver_phone};
        answer.result = calls.decryptByVendor(inputs, answer.values, cancel);
        // Each route reports through its own global text, so it is copied into the answer right
        // away, before a later call can replace it.
        if (answer.result != kApiOk)
            answer.errorText = g_DecryptErrorText.Get();
    } else {
        answer.result = calls.decryptByOaid(trade, answer.values, cancel);
        if (answer.result != kApiOk)
            answer.errorText = g_EndpointDecryptError.Get();
    }
    return answer;
}
