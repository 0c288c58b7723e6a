#include "net/FormRequest.h"

#include "common/TextConversion.h"
#include "net/DaxHttpClientBase.h"
#include "net/PlainHttpWarning.h"

namespace {

void WarnWhenTokenInClear(CDaxHttpClientBase& client, int kind, const std::string& body)
{
    if (CarriesCredential(body))
        WarnPlainHttpOnce(client.GetUrl(kind), "a shop's token");
}

} // namespace

ApiResult SendFormTextSync(CDaxHttpClientBase& client, int kind, const std::wstring& text,
                           ManualResetEvent* cancel, JsonItemRef& json, std::wstring& errorText)
{
    const std::string body = WideToUtf8A(text);
    WarnWhenTokenInClear(client, kind, body);
    return client.SendSync(kind, body, client.FormHeader(), cancel, json, errorText);
}

std::shared_ptr<AsyncRequestRecord> MakeFormRequestRecord(CDaxHttpClientBase& client, int kind,
                                                          std::string body, ApiCallback callback,
                                                          void* userData, ManualResetEvent* cancel,
                                                          int retries)
{
    WarnWhenTokenInClear(client, kind, body);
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
