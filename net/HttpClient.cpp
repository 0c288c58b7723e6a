/*
 * Runs HTTP transfers with libcurl, either on a worker of its thread pool (Send) or on the
 * caller's thread (ProcessRequest). Each transfer copies the shared settings, takes an easy
 * handle, is set up by SetupEasyHandle and driven by Perform, which picks the stoppable loop when
 * the request has a cancel event. Received bytes go through sinks straight into the response, and
 * a failure leaves its reason there. The handle and other resources are released before the
 * completion is called. Settings are guarded by a mutex, so a change affects transfers that start
 * later, not running ones.
 */
#include "net/HttpClient.h"

#include "common/Log.h"
#include "common/ManualResetEvent.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <string_view>
#include <thread>

namespace xnet {

int WorkerCountForProcessors(unsigned processors)
{
    // An unknown count, reported as 0, and a single processor give 4 workers; 2 processors give 5
    // and 8 give 17.
    return processors < 2 ? 4 : static_cast<int>(2 * processors + 1);
}

// Splits each text at CRLF and drops empty lines, so "A: 1\r\n\r\nB: 2" becomes two headers: the
// ends found are 4, 6 and, with no CRLF left, the size 12. Without a body a Content-Type line is
// dropped too, whatever its case.
std::vector<std::string> HeaderLines(const std::vector<std::string>& texts, bool hasBody)
{
    std::vector<std::string> lines;
    for (const std::string& text : texts) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            start = end + 2;
            constexpr std::string_view kContentType = "content-type:";
            const bool isContentType =
                line.size() >= kContentType.size() &&
                std::equal(kContentType.begin(), kContentType.end(), line.begin(),
                           [](char a, char b) {
                               return a == std::tolower(static_cast<unsigned char>(b));
                           });
            if (!line.empty() && (hasBody || !isContentType))
                lines.push_back(std::move(line));
        }
    }
    return lines;
}

namespace {

// Appends what libcurl delivers to one byte vector, up to a cap; returning
// less than was offered makes libcurl end the transfer with a write error.
struct ByteSink {
    std::vector<char>* target = nullptr;
    size_t cap = 0;
    bool overflowed = false;
};

size_t AppendBytes(char* data, size_t size, size_t count, void* userData)
{
    auto* sink = static_cast<ByteSink*>(userData);
    const size_t bytes = size * count;
    // Filling the cap exactly is allowed: with a cap of 10 and 8 bytes held, 2 more are taken and
    // 3 are refused whole.
    if (sink->target->size() + bytes > sink->cap) {
        sink->overflowed = true;
        return 0;
    }
    sink->target->insert(sink->target->end(), data, data + bytes);
    return bytes;
}

size_t ReadUploadFile(char* buffer, size_t size, size_t count, void* userData)
{
    return std::fread(buffer, size, count, static_cast<FILE*>(userData));
}

// scheme must be lower case, since just the URL's characters are folded. The test for the
// terminator stops a short URL from being read past its end.
bool HasScheme(const char* url, const char* scheme)
{
    const size_t length = std::char_traits<char>::length(scheme);
    for (size_t i = 0; i < length; ++i)
        if (url[i] == '\0' || std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
            return false;
    return true;
}

// Redirects stay on http and https and never step down from https to http.
bool RedirectAllowed(const std::string& from, const char* to)
{
    // http to https and http to http pass; https to http fails, as does a different scheme such as
    // ftp.
    if (HasScheme(to, "https://"))
        return true;
    return HasScheme(to, "http://") && !HasScheme(from.c_str(), "https://");
}

// A connection now outlives its transfer, so a program started meanwhile
// (the browser, an installer) must not inherit it.
int CloseOnExec(void*, curl_socket_t socket, curlsocktype)
{
    const int flags = ::fcntl(socket, F_GETFD);
    // An error answer makes libcurl give up the connection rather than use a socket that a child
    // could inherit.
    return flags >= 0 && ::fcntl(socket, F_SETFD, flags | FD_CLOEXEC) == 0 ? CURL_SOCKOPT_OK
                                                                           : CURL_SOCKOPT_ERROR;
}

bool HeadersComplete(const std::vector<char>& headerBytes)
{
    const std::string_view text(headerBytes.data(), headerBytes.size());
    return text.ends_with("\r\n\r\n") || text.ends_with("\n\n");
}

} // namespace

// One transfer's settings and easy handle with everything that must be
// released with it. A handle from the pool goes back to it with its
// connections open. The cookie engine lives in the handle and writes its jar
// when the handle is cleaned up, so a transfer with cookies has a handle of
// its own.
class HttpClient::Transfer {
public:
    // The initialisers run in member order, so settings must stay declared before keepsHandle and
    // easy: both depend on settings.cookieFile, and copied has been moved from by then.
    Transfer(EasyHandlePool& handles, Settings copied)
        : settings(std::move(copied)), keepsHandle(settings.cookieFile.empty()),
          easy(keepsHandle ? handles.Take() : handles.TakeForOneTransfer()), m_handles(handles)
    {
        errorBuffer[0] = '\0';
    }
    ~Transfer()
    {
        if (easy && keepsHandle)
            m_handles.GiveBack(easy);
        else if (easy)
            curl_easy_cleanup(easy);
        // Freed after the handle is dealt with, because libcurl keeps a pointer to the list and
        // does not copy it.
        if (headerList)
            curl_slist_free_all(headerList);
        if (uploadFile)
            std::fclose(uploadFile);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    const Settings settings;
    const bool keepsHandle;
    CURL* easy;
    curl_slist* headerList = nullptr;
    FILE* uploadFile = nullptr;
    char errorBuffer[CURL_ERROR_SIZE];
    ByteSink bodySink;
    ByteSink headerSink;
    std::string currentUrl;
    std::string failure; ///< our own reason, preferred over libcurl's text
    const ManualResetEvent* cancel = nullptr;
    bool cancelled = false;

private:
    EasyHandlePool& m_handles;
};

HttpClient::HttpClient() : HttpClient(WorkerCountForProcessors(std::thread::hardware_concurrency()))
{
}

HttpClient::HttpClient(int workerCount) : m_pool("HttpThreadPool")
{
    m_pool.Start(workerCount);
}

void HttpClient::SetCookieFile(const std::string& path)
{
    std::lock_guard lock(m_settingsMutex);
    m_settings.cookieFile = path;
}

void HttpClient::SetCaFile(const std::string& path)
{
    std::lock_guard lock(m_settingsMutex);
    m_settings.caFile = path;
}

void HttpClient::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds transfer)
{
    std::lock_guard lock(m_settingsMutex);
    m_settings.connectTimeout = connect;
    m_settings.transferTimeout = transfer;
}

void HttpClient::SetMaxBodyBytes(size_t bytes)
{
    std::lock_guard lock(m_settingsMutex);
    m_settings.maxBodyBytes = bytes;
}

HttpClient::Settings HttpClient::CopySettings() const
{
    std::lock_guard lock(m_settingsMutex);
    return m_settings;
}

void HttpClient::Send(const std::shared_ptr<HttpRequest>& request)
{
    auto response = std::make_shared<HttpResponse>();
    // The job shares ownership of request and response, so the sender may drop its own; this is a
    // plain pointer, so the client must outlive queued jobs.
    m_pool.Run([this, request, response] { ProcessRequest(request, response); },
               request->background ? ThreadPool::Priority::Background
                                   : ThreadPool::Priority::Normal);
}

// Sets what GET, POST and PUT have in common and stops at the first option libcurl refuses. The
// method and body are left to the callers. Numbers go in as long because curl_easy_setopt is
// variadic and does not convert them.
bool HttpClient::SetupEasyHandle(Transfer& transfer, const HttpRequest& request,
                                 HttpResponse& response)
{
    CURL* easy = transfer.easy;
    if (!easy)
        return false;
    const Settings& settings = transfer.settings;
    auto ok = [](CURLcode code) { return code == CURLE_OK; };

    // Without NOSIGNAL libcurl may use signals for time-outs, which does not work with several
    // threads.
    if (!ok(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L)) ||
        !ok(curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, CloseOnExec)) ||
        !ok(curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "")) ||
        !ok(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https")))
        return false;
    if (!settings.cookieFile.empty() &&
        (!ok(curl_easy_setopt(easy, CURLOPT_COOKIEFILE, settings.cookieFile.c_str())) ||
         !ok(curl_easy_setopt(easy, CURLOPT_COOKIEJAR, settings.cookieFile.c_str()))))
        return false;
    if (!ok(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                             static_cast<long>(settings.transferTimeout.count()))) ||
        !ok(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(settings.connectTimeout.count()))))
        return false;
    if (!ok(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L)) ||
        !ok(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L)))
        return false;
    if (!settings.caFile.empty() &&
        !ok(curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str())))
        return false;
    if (!request.headers.empty()) {
        for (const std::string& header : HeaderLines(request.headers, request.type != kHttpGet)) {
            // On failure the append returns null and leaves the old list intact, so headerList
            // keeps it for the destructor to free.
            curl_slist* longer = curl_slist_append(transfer.headerList, header.c_str());
            if (!longer)
                return false;
            transfer.headerList = longer;
        }
        if (!ok(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList)))
            return false;
    }
    transfer.currentUrl = request.url;
    if (!ok(curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str())))
        return false;

    // Both sinks write straight into the response, each with the full cap of its own. libcurl
    // keeps their addresses, so the Transfer must stay in place until the transfer ends.
    transfer.bodySink = {&response.body, settings.maxBodyBytes, false};
    transfer.headerSink = {&response.headerBytes, settings.maxBodyBytes, false};
    return ok(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBytes)) &&
           ok(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, AppendBytes)) &&
           ok(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer.bodySink)) &&
           ok(curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer.headerSink)) &&
           ok(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer));
}

namespace {

// The stoppable transfers of one thread share a multi handle: its connection
// cache keeps their connections open from one transfer to the next, as the
// easy interface does for the others.
class ThreadMultiHandle {
public:
    ThreadMultiHandle() = default;
    ThreadMultiHandle(const ThreadMultiHandle&) = delete;
    ThreadMultiHandle& operator=(const ThreadMultiHandle&) = delete;
    ~ThreadMultiHandle()
    {
        if (m_multi)
            curl_multi_cleanup(m_multi);
    }
    CURLM* Get()
    {
        if (!m_multi)
            m_multi = curl_multi_init();
        return m_multi;
    }

private:
    CURLM* m_multi = nullptr;
};

thread_local ThreadMultiHandle t_multi;

} // namespace

CURLcode HttpClient::PerformStoppable(Transfer& transfer)
{
    // Driven here in short polls: a peer that accepts and never answers
    // would otherwise hold the caller (a thread joined at exit) for the
    // whole transfer time-out.
    constexpr int kPollMs = 50;
    CURLM* multi = t_multi.Get();
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(multi, transfer.easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    for (;;) {
        // Tested before the first step too, so an event already set stops the transfer before a
        // byte is sent. Later on a stop is noticed after one poll, about 50 ms at most, plus the
        // work of one step.
        if (transfer.cancel->IsSet()) {
            transfer.cancelled = true;
            transfer.failure = "transfer stopped";
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            // One transfer is in the handle, so the first message is its own. The result is read
            // before the removal below, which makes the message invalid.
            const CURLMsg* message = curl_multi_info_read(multi, &left);
            result =
                message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    // Each way out of the loop passes here: the shared multi handle must not keep an easy handle
    // that goes back to the pool.
    curl_multi_remove_handle(multi, transfer.easy);
    return result;
}

bool HttpClient::Perform(Transfer& transfer, int& status)
{
    const CURLcode result =
        transfer.cancel ? PerformStoppable(transfer) : curl_easy_perform(transfer.easy);
    if (result != CURLE_OK) {
        // libcurl reports a plain write error here; the flags tell that the cap caused it. Both
        // sinks have the same cap, so the body's serves for the message.
        if (transfer.bodySink.overflowed || transfer.headerSink.overflowed) {
            char text[96];
            std::snprintf(text, sizeof text, "response larger than %zu bytes",
                          transfer.bodySink.cap);
            transfer.failure = text;
        }
        return false;
    }
    if (!HeadersComplete(*transfer.headerSink.target)) {
        // libcurl takes a peer that closes inside the header block for a
        // finished answer; it is a broken one.
        transfer.failure = "connection closed before the end of the headers";
        return false;
    }
    long code = 0;
    const CURLcode info = curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &code);
    // Stored before the range check, as ProcessGet needs a 3xx status and HttpFailureText a 404.
    if (info == CURLE_OK)
        status = static_cast<int>(code);
    if (info == CURLE_OK && code >= 200 && code <= 299)
        return true;
    std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(info));
    return false;
}

// Redirects are followed here rather than by libcurl so that each target's
// scheme can be checked against the URL it came from.
bool HttpClient::ProcessGet(Transfer& transfer, const HttpRequest& request, HttpResponse& response)
{
    if (!SetupEasyHandle(transfer, request, response))
        return false;
    for (long hops = 0;; ++hops) {
        if (Perform(transfer, response.status))
            return true;
        if (response.status < 300 || response.status > 399)
            return false;
        char* location = nullptr;
        if (curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
            !location)
            return false;
        if (!RedirectAllowed(transfer.currentUrl, location)) {
            transfer.failure = "redirect refused: " + std::string(location);
            return false;
        }
        // hops counts the redirects followed so far, so exactly kMaxRedirects are followed and the
        // next one is refused.
        if (hops == kMaxRedirects) {
            transfer.failure = "too many redirects";
            return false;
        }
        // Copied because libcurl owns location. The next check starts from this URL, so http to
        // https to http is refused at the second step.
        transfer.currentUrl = location;
        // Otherwise the redirect's own page would stand in front of the final body and count
        // towards the cap.
        response.body.clear();
        if (curl_easy_setopt(transfer.easy, CURLOPT_URL, transfer.currentUrl.c_str()) != CURLE_OK)
            return false;
    }
}

bool HttpClient::ProcessPost(Transfer& transfer, const HttpRequest& request, HttpResponse& response)
{
    // An empty body is still a valid pointer: a null one would make libcurl
    // read the body from standard input.
    static const char kEmpty[] = "";
    // libcurl keeps this pointer without copying, so the request's body must stay unchanged until
    // Perform returns. The explicit size below lets the body contain zero bytes, where libcurl
    // would otherwise measure a C string.
    const char* fields = request.body.empty() ? kEmpty : request.body.data();
    return SetupEasyHandle(transfer, request, response) &&
           curl_easy_setopt(transfer.easy, CURLOPT_POST, 1L) == CURLE_OK &&
           curl_easy_setopt(transfer.easy, CURLOPT_POSTFIELDSIZE,
                            static_cast<long>(request.body.size())) == CURLE_OK &&
           curl_easy_setopt(transfer.easy, CURLOPT_POSTFIELDS, fields) == CURLE_OK &&
           Perform(transfer, response.status);
}

bool HttpClient::ProcessPut(Transfer& transfer, const HttpRequest& request, HttpResponse& response)
{
    curl_off_t fileSize = 0;
    if (!request.uploadFile.empty()) {
        transfer.uploadFile = std::fopen(request.uploadFile.c_str(), "rb");
        if (!transfer.uploadFile || std::fseek(transfer.uploadFile, 0, SEEK_END) != 0) {
            transfer.failure = "cannot open the upload file";
            return false;
        }
        fileSize = ftello(transfer.uploadFile);
        std::rewind(transfer.uploadFile);
    }
    static const char kEmpty[] = "";
    const char* fields = request.body.empty() ? kEmpty : request.body.data();
    if (!SetupEasyHandle(transfer, request, response) ||
        curl_easy_setopt(transfer.easy, CURLOPT_CUSTOMREQUEST, "PUT") != CURLE_OK ||
        curl_easy_setopt(transfer.easy, CURLOPT_POSTFIELDSIZE,
                         static_cast<long>(request.body.size())) != CURLE_OK ||
        curl_easy_setopt(transfer.easy, CURLOPT_POSTFIELDS, fields) != CURLE_OK)
        return false;
    // Must follow the post fields, since each choice replaces the one before: with a file, its
    // contents are sent in place of request.body.
    if (transfer.uploadFile &&
        (curl_easy_setopt(transfer.easy, CURLOPT_UPLOAD, 1L) != CURLE_OK ||
         curl_easy_setopt(transfer.easy, CURLOPT_READFUNCTION, ReadUploadFile) != CURLE_OK ||
         curl_easy_setopt(transfer.easy, CURLOPT_READDATA, transfer.uploadFile) != CURLE_OK ||
         curl_easy_setopt(transfer.easy, CURLOPT_INFILESIZE_LARGE, fileSize) != CURLE_OK))
        return false;
    return Perform(transfer, response.status);
}

void HttpClient::ProcessRequest(const std::shared_ptr<HttpRequest>& request,
                                const std::shared_ptr<HttpResponse>& response)
{
    const int type = request->type;
    // A different type starts no transfer, yet its completion is still called, with success not
    // set here.
    if (type == kHttpGet || type == kHttpPost || type == kHttpPut || type == kHttpPutFile) {
        Transfer transfer(m_handles, CopySettings());
        transfer.cancel = request->cancel;
        bool ok = false;
        if (type == kHttpGet)
            ok = ProcessGet(transfer, *request, *response);
        else if (type == kHttpPost)
            ok = ProcessPost(transfer, *request, *response);
        else
            ok = ProcessPut(transfer, *request, *response);
        if (ok) {
            response->success = true;
        } else {
            // Empty after a completed transfer with a refused status, such as 404; then nothing is
            // logged here and HttpFailureText builds the text from the status.
            response->errorText =
                transfer.failure.empty() ? std::string(transfer.errorBuffer) : transfer.failure;
            response->cancelled = transfer.cancelled;
            // A stop the caller asked for is no fault of the transfer.
            if (!response->errorText.empty() && !response->cancelled)
                LogError("%s", response->errorText.c_str());
        }
    }
    // The Transfer is gone by now: its handle is back in the pool or, with cookies, cleaned up and
    // the jar written. A completion that starts the next transfer can build on either.
    CallCompletion(request, response);
}

void HttpClient::CallCompletion(const std::shared_ptr<HttpRequest>& request,
                                const std::shared_ptr<HttpResponse>& response)
{
    if (!request->completion)
        return;
    // Keeps a throwing completion from unwinding into the pool's worker, or into the caller for a
    // transfer run on its own thread.
    try {
        request->completion(request, response);
    } catch (const std::exception& e) {
        LogError("HttpClient::processResponse exception reason: %s", e.what());
    } catch (...) {
        LogError("HttpClient::processResponse catch...");
    }
}

} // namespace xnet

// Created during static initialisation, which also starts the workers; static code in other files
// must not count on it being set. Just the pointer is static, so its end destroys no client.
xnet::HttpClient* const g_HttpThreadPool = new xnet::HttpClient();
