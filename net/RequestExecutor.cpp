/*
 * Guards a send against a missing credential and makes sure that a failure's text reaches the call
 * family. The actual transfer is the caller's send function, run at most once.
 */
#include "net/RequestExecutor.h"

#include "net/DaxHttpClientBase.h"

ApiResult ExecuteWithLoginCheck(CCallErrorText& errorText, const std::wstring& nick,
                                const std::wstring& text, CDaxHttpClientBase& client,
                                const std::function<ApiResult(std::wstring& callError)>& send)
{
    if (text.empty()) {
        const std::wstring message = NoLoginDataText(nick);
        // Both texts are set, so the message is found whether the client or the family is asked.
        client.SetLastErrorText(message);
        errorText.Set(message);
        return kApiNoLoginData;
    }
    std::wstring callError;
    const ApiResult code = send(callError);
    // The text of the call itself takes precedence over the client's.
    if (code != kApiOk)
        errorText.Set(callError.empty() ? client.LastErrorText() : callError);
    return code;
}
