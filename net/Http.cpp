/*
 * Turns the program's GET and POST calls into requests for the shared HTTP client, and the
 * responses into a reply text and a result code. Synchronous calls go through BuildRequest and
 * RunHere on the caller's thread; queued ones go to Send, and their outcome comes back through a
 * completion. The waiting POST joins both ways: it queues the request, then blocks on an event
 * that its completion sets. Reply arguments are written on success alone, so a caller must check
 * the code first.
 */
#include "net/Http.h"

#include "common/Log.h"
#include "common/ManualResetEvent.h"
#include "net/HttpClient.h"
#include "net/HttpWaitContext.h"
#include "net/LogMask.h"

namespace {

std::shared_ptr<xnet::HttpRequest> BuildRequest(int type, const std::string& url,
                                                const std::string& header, const std::string& body)
{
    auto request = std::make_shared<xnet::HttpRequest>();
    request->type = type;
    request->url = url;
    // The text may hold several lines parted by CRLF; the client splits them when it sets up the
    // transfer.
    if (!header.empty())
        request->headers.push_back(header);
    request->body.assign(body.begin(), body.end());
    return request;
}

std::string ReplyText(const xnet::HttpResponse& response)
{
    // A successful 204 answer, for example, has no body and so yields the fixed text, not an empty
    // reply.
    if (response.body.empty())
        return kHttpEmptyReply;
    return std::string(response.body.begin(), response.body.end());
}

std::shared_ptr<xnet::HttpResponse> RunHere(const std::shared_ptr<xnet::HttpRequest>& request)
{
    auto response = std::make_shared<xnet::HttpResponse>();
    // Returns after the transfer has ended and the request's completion, if there is one, has run
    // on this thread.
    g_HttpThreadPool->ProcessRequest(request, response);
    return response;
}

} // namespace

uint32_t CHttp::QueryInterface(const InterfaceId& id, void** object)
{
    if (id == IID_IUnknown || id == IID_IHttpInterface) {
        *object = static_cast<IHttpInterface*>(this);
        AddRef();
        return kComOk;
    }
    *object = nullptr;
    return kComNoInterface;
}

std::string HttpFailureText(const xnet::HttpResponse& response)
{
    if (!response.errorText.empty())
        return response.errorText;
    // Reached when the transfer worked but the status was refused: a 404 leaves errorText empty
    // and gives "HTTP status 404".
    if (response.status > 0)
        return "HTTP status " + std::to_string(response.status);
    return "transfer failed";
}

uint32_t CHttp::PostUrlRequestAndRecvResponse(const std::string& url, const std::string& header,
                                              const std::string& body, std::string& reply)
{
    std::string errorText;
    return PostUrlRequestAndRecvResponse(url, header, body, reply, errorText);
}

uint32_t CHttp::PostUrlRequestAndRecvResponse(const std::string& url, const std::string& header,
                                              const std::string& body, std::string& reply,
                                              std::string& errorText)
{
    // Capturing body by reference holds because the call ends before body goes away; the masked
    // text is built just when a failure is logged.
    return PostUrlRequestAndRecvResponse(url, header, body, reply, errorText,
                                         [&body] { return MaskCredentialParams(body); });
}

uint32_t CHttp::PostUrlRequestAndRecvResponse(const std::string& url, const std::string& header,
                                              const std::string& body, std::string& reply,
                                              std::string& errorText,
                                              const std::function<std::string()>& loggedBody,
                                              const ManualResetEvent* cancel)
{
    auto request = BuildRequest(xnet::kHttpPost, url, header, body);
    request->cancel = cancel;
    const auto response = RunHere(request);
    if (response->success) {
        reply = ReplyText(*response);
        return 0;
    }
    errorText = HttpFailureText(*response);
    // errorText is already set here, so a cancelled caller still gets a reason although nothing is
    // logged.
    if (response->cancelled)
        return kHttpFailed;
    const std::string line =
        "CHttp::PostUrlRequestAndRecvResponse error! url:" + MaskCredentialParams(url) +
        " requestData:" + loggedBody() + " error:" + response->errorText;
    LogError("%s", line.c_str());
    return kHttpFailed;
}

uint32_t CHttp::PostUrlRequestAndRecvResponseNoHeaders(const std::string& url,
                                                       const std::string& body, std::string& reply)
{
    return PostUrlRequestAndRecvResponse(url, {}, body, reply);
}

uint32_t CHttp::GetUrl(const std::string& url, const std::string& header, std::string& reply)
{
    const auto response = RunHere(BuildRequest(xnet::kHttpGet, url, header, {}));
    if (response->success) {
        reply = ReplyText(*response);
        // Success is 1 here but 0 for the POST calls, so the two results cannot be tested alike.
        return kHttpGetOk;
    }
    const std::string line =
        "CHttp::GetUrl error! url:" + MaskCredentialParams(url) + " error:" + response->errorText;
    LogError("%s", line.c_str());
    return kHttpFailed;
}

uint32_t CHttp::GetUrlNoHeaders(const std::string& url, std::string& reply)
{
    return GetUrl(url, {}, reply);
}

uint32_t CHttp::PostUrlRequestAndWaitResponse(const std::string& url, const std::string& header,
                                              const std::string& body, ManualResetEvent* stopEvent,
                                              std::string& reply)
{
    auto request = BuildRequest(xnet::kHttpPost, url, header, body);
    // Shared with the request, since the worker may still write to it after this call has timed
    // out or been stopped.
    auto context = std::make_shared<HttpWaitContext>();
    request->context = context;
    request->completion = &CHttp::onPostUrlRequestAndWaitResponseMessage;
    g_HttpThreadPool->Send(request);

    // Index 0 is the done event; a stop or the 300000 ms limit gives another result. The queued
    // transfer is not cancelled then: it runs on and its reply stays in the context.
    if (ManualResetEvent::WaitAny({&context->done, stopEvent}, kWaitTimeout) != 0)
        return kHttpFailed;
    if (context->code == 0)
        reply = context->reply;
    return context->code;
}

void CHttp::onPostUrlRequestAndWaitResponseMessage(
    const std::shared_ptr<xnet::HttpRequest>& request,
    const std::shared_ptr<xnet::HttpResponse>& response)
{
    auto* context = static_cast<HttpWaitContext*>(request->context.get());
    if (!context)
        return;
    context->reply = ReplyText(*response);
    if (response->success) {
        context->code = 0;
    } else {
        context->code = kHttpFailed;
        const std::string body(request->body.begin(), request->body.end());
        const std::string line = "CHttp::onPostUrlRequestAndWaitResponseMessage error! "
                                 "requestData:" +
                                 MaskCredentialParams(body) + " error:" + response->errorText;
        LogError("%s", line.c_str());
    }
    // Set last: it wakes the waiter, which reads code and reply at once.
    context->done.Set();
}

void CHttp::PostUrlRequest(const std::string& url, const std::string& header,
                           const std::string& body, int mode)
{
    PostUrlRequestWithCallback(url, header, body, {}, mode);
}

void CHttp::PostUrlRequestWithCallback(const std::string& url, const std::string& header,
                                       const std::string& body,
                                       xnet::HttpRequest::Completion completion, int mode)
{
    auto request = BuildRequest(xnet::kHttpPost, url, header, body);
    // Must be in place before the request is handed over, as a worker may finish it at once. The
    // completion also runs for a failed transfer and has to look at success itself.
    request->completion = std::move(completion);
    if (mode == kRunHere)
        RunHere(request);
    else
        g_HttpThreadPool->Send(request);
}

void CHttp::PostUrlRequestWithCallbackNoHeaders(const std::string& url, const std::string& body,
                                                xnet::HttpRequest::Completion completion, int mode)
{
    PostUrlRequestWithCallback(url, {}, body, std::move(completion), mode);
}
