/*
 * Both functions test the client's URL for the kind against the body before anything goes out. A
 * refusal ends in kApiCancelled either way: the synchronous path returns it, the queued path
 * passes it to the callback and returns null. Otherwise the first sends at once, while the second
 * only builds the record and does not queue it.
 */
#include "net/FormRequest.h"

#include "common/TextConversion.h"
#include "net/DaxHttpClientBase.h"
#include "net/PlainHttpWarning.h"

ApiResult SendFormTextSync(CDaxHttpClientBase& client, int kind, const std::wstring& text,
                           ManualResetEvent* cancel, JsonItemRef& json, std::wstring& errorText)
{
    const std::string body = WideToUtf8A(text);
    const std::string url = client.GetUrl(kind);
    if (RefusesTokenInClear(url, body)) {
        errorText = TokenInClearText(url);
        // The refusal text goes to the caller and to the client's last error alike; json is left
        // untouched.
        client.SetLastErrorText(errorText);
        return kApiCancelled;
    }
    return client.SendSync(kind, body, client.FormHeader(), cancel, json, errorText);
}

std::shared_ptr<AsyncRequestRecord> MakeFormRequestRecord(CDaxHttpClientBase& client, int kind,
                                                          std::string body, ApiCallback callback,
                                                          void* userData, ManualResetEvent* cancel,
                                                          int retries)
{
    const std::string url = client.GetUrl(kind);
    if (RefusesTokenInClear(url, body)) {
        // Answered here, as a transfer that failed: nothing is queued.
        const std::wstring errorText = TokenInClearText(url);
        // This runs on the calling thread before the function returns. The text pointer refers to
        // a local string, so a callback that needs it later must copy it.
        if (callback)
            callback(kApiCancelled, nullptr, userData, errorText.c_str());
        return nullptr;
    }
    auto record = std::make_shared<AsyncRequestRecord>();
    record->client = &client;
    record->kind = kind;
    record->header = client.FormHeader();
    record->body = std::move(body);
    record->callback = std::move(callback);
    record->userData = userData;
    record->cancel = cancel;
    record->retriesLeft = retries;
    return record;
}
