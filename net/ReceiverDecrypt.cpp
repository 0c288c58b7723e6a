/*
 * Runs two decryption attempts in a fixed order with the same arguments and the same output
 * vector. The kit's failure code is dropped, so a caller sees only the second attempt's code.
 */
#include "net/ReceiverDecrypt.h"

#include "net/TradeLevelCalls.h"
#include "net/TradeListCalls.h"

ApiResult DecryptReceiverInfo(const std::wstring& nick, const std::wstring& tid,
                              const std::wstring& oaid, const TradeRecord* reserved1,
                              const wchar_t* firstText, const TradeRecord* reserved2,
                              std::vector<std::wstring>& receiverTexts, CEndpointDecrypt& kit,
                              const PlatformCallContext& context, ManualResetEvent* cancel)
{
    if (kit.DecryptReceiver(nick, tid, oaid, reserved1, firstText, reserved2, receiverTexts,
                            context) == kApiOk)
        return kApiOk;
    const ApiResult result = OaidDecrypt(nick, tid, oaid, reserved1, firstText, reserved2,
                                         receiverTexts, context, cancel);
    // The platform path reports in the trade calls' text; copying it lets callers read one place
    // whichever path ran.
    if (result != kApiOk)
        g_EndpointDecryptError.Set(g_TradeErrorText.Get());
    return result;
}
