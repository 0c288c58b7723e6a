/*
 * Carries POST requests to the HTTP layer and brings their replies back, along two paths. SendSync
 * transfers on the calling thread and returns the code. SendAsync attaches a record to a request;
 * OnQueuedResponse later offers it to the client's OnAsyncResponse, which finishes it, possibly
 * through CompleteWithRetries, or leaves it to CompleteInBase. Both paths parse with the client's
 * ParseResult and log through LogExchange. Shared pointers keep a record alive across queueing and
 * waits, but it names its client by plain pointer, so a client must outlive its requests.
 */
#include "net/DaxHttpClientBase.h"

#include "common/Log.h"
#include "common/ManualResetEvent.h"
#include "common/TextConversion.h"
#include "net/ComObject.h"
#include "net/Http.h"
#include "net/HttpClient.h"
#include "net/LogMask.h"
#include "net/RetryTimer.h"

// Both pointers are borrowed: the client stores them without deleting them, so they must stay
// valid as long as it sends.
CDaxHttpClientBase::CDaxHttpClientBase(xnet::HttpClient* http, IRetryScheduler* scheduler)
    : m_http(http), m_scheduler(scheduler)
{
}

xnet::HttpClient& CDaxHttpClientBase::Http() const
{
    return m_http != nullptr ? *m_http : *g_HttpThreadPool;
}

IRetryScheduler& CDaxHttpClientBase::Scheduler() const
{
    return m_scheduler != nullptr ? *m_scheduler : DefaultRetryScheduler();
}

std::wstring CDaxHttpClientBase::LastErrorText() const
{
    std::lock_guard lock(m_errorMutex);
    return m_lastErrorText;
}

void CDaxHttpClientBase::SetLastErrorText(const std::wstring& text)
{
    std::lock_guard lock(m_errorMutex);
    m_lastErrorText = text;
}

ApiResult CDaxHttpClientBase::SendSync(int kind, const std::string& body, const std::string& header,
                                       ManualResetEvent* cancel, JsonItemRef& json,
                                       std::wstring& errorText)
{
    // Released by hand at the end, so the branches below set code instead of returning; an early
    // return would skip the Release.
    CHttp* http = new ComObject<CHttp>;
    std::string reply;
    std::string transferError;
    // The log text is passed as a callable, so the body is masked only if the transfer asks for
    // it.
    ApiResult code = http->PostUrlRequestAndRecvResponse(
        GetUrl(kind), header, body, reply, transferError,
        [this, &body] { return RequestLogText(body); }, cancel);
    if (cancel != nullptr && cancel->IsSet()) {
        // Stopped before, during or right after the transfer: whatever came
        // back is not used, and the stop is nobody's failure.
        code = kApiCancelled;
    } else if (code != kApiOk) {
        // The failing transfer's own text: a caller on another thread must not
        // report it with whatever the last call left in the shared field.
        std::wstring failure = TransferErrorText(transferError);
        // Copy first, then move: the other way round the shared field would receive a moved-from
        // string.
        SetLastErrorText(failure);
        errorText = std::move(failure);
    } else {
        std::wstring parseError;
        code = ParseResult(reply, json, parseError);
        // Stored after a successful parse too, so the field describes the latest send that was not
        // cancelled instead of keeping an older failure.
        SetLastErrorText(parseError);
        errorText = std::move(parseError);
        LogExchange(code, body, reply);
    }
    http->Release();
    return code;
}

int CDaxHttpClientBase::SendAsync(std::shared_ptr<AsyncRequestRecord> record)
{
    if (!record)
        return 0; // refused before it was made; its completion has run
    auto request = std::make_shared<xnet::HttpRequest>();
    request->type = xnet::kHttpPost;
    // Looked up on each pass through here, so a retry goes to the URL in force at that moment.
    request->url = GetUrl(record->kind);
    if (!record->header.empty())
        request->headers.push_back(record->header);
    request->body.assign(record->body.begin(), record->body.end());
    request->completion = &CDaxHttpClientBase::OnQueuedResponse;
    request->background = record->background;
    // Read before the move below, which leaves record null.
    const bool runInline = record->runInline != 0;
    request->context = std::move(record);
    if (runInline)
        Http().ProcessRequest(request, std::make_shared<xnet::HttpResponse>());
    else
        Http().Send(request);
    return 1;
}

void CDaxHttpClientBase::OnQueuedResponse(const std::shared_ptr<xnet::HttpRequest>& request,
                                          const std::shared_ptr<xnet::HttpResponse>& response)
{
    // The cast is unchecked. It holds because SendAsync, which installs this completion, stores an
    // AsyncRequestRecord as the context.
    auto record = std::static_pointer_cast<AsyncRequestRecord>(request->context);
    if (!record)
        return;
    CDaxHttpClientBase* client = record->client;
    if (client->OnAsyncResponse(record, *response) == 1)
        return;
    client->CompleteInBase(*record, *response);
}

void CDaxHttpClientBase::CompleteInBase(const AsyncRequestRecord& record,
                                        const xnet::HttpResponse& response)
{
    if (!response.success) {
        const std::wstring errorText = TransferErrorText(response);
        Finish(record, kApiCancelled, nullptr, &errorText);
        return;
    }
    JsonItemRef json;
    std::wstring errorText;
    const ApiResult code = ParseQueuedReply(record, response, json, errorText);
    // json and errorText are locals, so the callback can rely on its pointers only until it
    // returns; what it needs later it must copy.
    Finish(record, code, json.Get(), code == kApiOk ? nullptr : &errorText);
}

int CDaxHttpClientBase::CompleteWithRetries(const std::shared_ptr<AsyncRequestRecord>& record,
                                            const xnet::HttpResponse& response,
                                            bool (*retried)(ApiResult))
{
    if (!response.success) {
        const std::wstring errorText = TransferErrorText(response);
        Finish(*record, kApiCancelled, nullptr, &errorText);
        return 1;
    }
    JsonItemRef json;
    std::wstring errorText;
    const ApiResult code = ParseQueuedReply(*record, response, json, errorText);
    if (code == kApiOk) {
        Finish(*record, code, json.Get(), nullptr);
        return 1;
    }
    // With retriesLeft at 2 and an answer that stays retryable, the request is sent three times:
    // the counts 2 and 1 each lead to a wait and another send, and 0 reports the last answer.
    if (!retried(code) || record->retriesLeft <= 0) {
        Finish(*record, code, nullptr, &errorText);
        return 1;
    }
    // The wait holds no pool worker: the timer hands the request back to the
    // pool when it is over (or cancelled).
    xnet::HttpClient* http = &Http();
    // The delay is chosen by the count before it is lowered in the function below.
    Scheduler().Schedule(RetryDelayForRetriesLeft(record->retriesLeft), record->cancel,
                         [http, record, code, errorText](bool cancelled) {
                             http->Pool().Run([record, code, errorText, cancelled] {
                                 if (cancelled) {
                                     // A cancelled wait reports the code and text of the answer
                                     // that caused it, not kApiCancelled.
                                     Finish(*record, code, nullptr, &errorText);
                                     return;
                                 }
                                 // Lowered before the send, because the next completion reads the
                                 // count and may run on another worker as soon as the request is
                                 // queued.
                                 --record->retriesLeft;
                                 record->client->SendAsync(record);
                             });
                         });
    return 1;
}

ApiResult CDaxHttpClientBase::ParseQueuedReply(const AsyncRequestRecord& record,
                                               const xnet::HttpResponse& response,
                                               JsonItemRef& json, std::wstring& errorText)
{
    const std::string reply = response.body.empty()
                                  ? std::string(kHttpEmptyReply)
                                  : std::string(response.body.begin(), response.body.end());
    const ApiResult code = ParseResult(reply, json, errorText);
    LogExchange(code, record.body, reply);
    return code;
}

void CDaxHttpClientBase::Finish(const AsyncRequestRecord& record, ApiResult code, cJSON* json,
                                const std::wstring* errorText)
{
    // A successful request passes a null error text, a failed one the text, whose characters are
    // valid only during the call.
    if (record.callback)
        record.callback(code, json, record.userData,
                        errorText != nullptr ? errorText->c_str() : nullptr);
}

void CDaxHttpClientBase::LogExchange(ApiResult code, const std::string& request,
                                     const std::string& reply) const
{
    const bool failed = code != kApiOk;
    // Leaves before the masking, so successful exchanges cost no string work while info logging is
    // off.
    if (!failed && !g_Logger.isInfoEnabled())
        return;
    // The log is UTF-8 like the exchange itself.
    const std::string requestLine = RequestLogText(request);
    const std::string replyLine = MaskPrivateMembers(reply);
    for (const std::string* line : {&requestLine, &replyLine}) {
        // The text goes in as an argument, never as the format, because replies may contain
        // percent signs.
        if (failed)
            LogError("%s", line->c_str());
        else
            g_Logger.info("%s", line->c_str());
    }
}

std::string CDaxHttpClientBase::RequestLogText(const std::string& request) const
{
    return MaskPrivateParams(request);
}

std::wstring TransferErrorText(const std::string& detail)
{
    return kTransferFailedText + AnsiToWide(detail);
}

std::wstring TransferErrorText(const xnet::HttpResponse& response)
{
    // Gives queued failures the same wording as those of SendSync.
    return TransferErrorText(HttpFailureText(response));
}
