/*
 * Talks to the print component in pairs of request and answer, with the answers arriving on
 * another thread. Exchange gives a request its ID, lists it, sends it and sleeps on its event;
 * Receive parses incoming text, finds the request by ID, stores the text and sets the event.
 * GetPrinters and Print build the command objects and read the answer that Exchange hands back.
 * The pending list is what the two threads share, so it is used under m_lock.
 */
#include "printing/TBCaiNiaoPrinterManage.h"

#include "common/JsonParse.h"
#include "common/JsonWriteHelpers.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "printing/PrintComponentPages.h"
#include "printing/PrintComponentSettings.h"

#include <ctime>

namespace {

// Requests go out as UTF-8 already; any encoding name but "UTF8" keeps the
// transport from converting them as ANSI text.
constexpr const char* kSendEncoding = "UTF-8";

// A top-level string member; empty when missing or of another type.
std::string StringMember(const cJSON* object, const char* key)
{
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    return cJSON_IsString(item) ? std::string(item->valuestring) : std::string();
}

} // namespace

int ReadPrintersAnswer(const std::string& answer, std::vector<_tag_CaiNiaoPrinterInfo>& list)
{
    const JsonItemRef document = JsonParse(answer);
    // cJSON's lookup accepts a null object and its type check a null item, so a null document ends
    // in the return of 0 without a test of its own.
    const cJSON* printers = cJSON_GetObjectItemCaseSensitive(document.Get(), "printers");
    if (!cJSON_IsArray(printers))
        return 0;
    int count = 0;
    // An element that lacks these members still adds a record, with empty texts, so the count
    // stays equal to the array's size.
    for (const cJSON* item = printers->child; item; item = item->next, ++count)
        list.push_back(
            {StringMember(item, "name"), StringMember(item, "status"), StringMember(item, "type")});
    return count;
}

std::vector<std::wstring> UsablePrinterNames(const std::vector<_tag_CaiNiaoPrinterInfo>& printers)
{
    std::vector<std::wstring> names;
    // The comparison is exact: "Enable" leaves a printer out, while a missing status lets it in
    // because StringMember reads it as empty.
    for (const _tag_CaiNiaoPrinterInfo& printer : printers)
        if (printer.status.empty() || printer.status == "enable")
            names.push_back(Utf8ToWide(printer.name));
    return names;
}

CTBCaiNiaoPrinterManage::CTBCaiNiaoPrinterManage()
    : m_address(GetPrintComponentSettings().address),
      m_clock([] { return static_cast<int64_t>(std::time(nullptr)); }),
      m_openUrl(DefaultPrintComponentUrlOpener())
{
}

CTBCaiNiaoPrinterManage::~CTBCaiNiaoPrinterManage()
{
    // The transport goes before the list is emptied, as its receive callback works on the requests
    // listed there.
    Disconnect();
    std::lock_guard<std::mutex> lock(m_lock);
    // The list holds plain pointers and owns what they point to, so leftovers must be deleted by
    // hand.
    for (_tag_CaiNiaoPrintRequest* request : m_pending)
        delete request;
}

int CTBCaiNiaoPrinterManage::Connect(const char* address, const ManualResetEvent* cancel)
{
    // The old connection is given up before the new one is tried, so a failed attempt leaves the
    // client unconnected and not on the earlier address.
    Disconnect(cancel);
    m_transport = std::make_unique<PrinterManager>(
        address && *address ? std::string(address) : m_address, cancel);
    m_transport->setRecvDataCallback(&CTBCaiNiaoPrinterManage::OnReceive, this);
    return Connected() ? 1 : -1;
}

void CTBCaiNiaoPrinterManage::Disconnect(const ManualResetEvent* cancel)
{
    if (m_transport && cancel)
        m_transport->closeAndWait(*cancel);
    m_transport.reset();
}

bool CTBCaiNiaoPrinterManage::Connected() const
{
    return m_transport && m_transport->getPrinterManagerStatus() == 1;
}

int CTBCaiNiaoPrinterManage::PendingCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_pending.size());
}

std::string CTBCaiNiaoPrinterManage::NextRequestId()
{
    // fetch_add returns the value before the addition, so the first counter is 1: at second
    // 1700000000 the ID is "17000000001". The counter keeps requests of the same second apart.
    const int32_t counter = m_counter.fetch_add(1) + 1;
    return std::to_string(m_clock()) + std::to_string(counter);
}

void CTBCaiNiaoPrinterManage::AddPending(_tag_CaiNiaoPrintRequest* request)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_pending.push_back(request);
}

_tag_CaiNiaoPrintRequest* CTBCaiNiaoPrinterManage::TakePending(const std::string& requestID)
{
    // Erasing the entry passes ownership of the request to the caller; null means that no listed
    // request has this ID.
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        if ((*it)->requestID == requestID) {
            _tag_CaiNiaoPrintRequest* request = *it;
            m_pending.erase(it);
            return request;
        }
    return nullptr;
}

int CTBCaiNiaoPrinterManage::Send(const _tag_CaiNiaoPrintRequest& request)
{
    // Connected also tests for a null transport, so it has to come before the call to sendMessage.
    return Connected() && m_transport->sendMessage(request.requestText, kSendEncoding) >= 0 ? 1 : 0;
}

bool CTBCaiNiaoPrinterManage::Exchange(Json::Value object, std::string& answer,
                                       ManualResetEvent* cancel)
{
    auto owned = std::make_unique<_tag_CaiNiaoPrintRequest>();
    owned->timeout = m_replyTimeout;
    owned->requestID = NextRequestId();
    object["requestID"] = owned->requestID;
    object["version"] = "1.0";
    owned->requestText = JsonValueToUtf8Text(object);
    // From here the list owns the request, until TakePending gives it back below. Listing must
    // come before Send, because the answer can reach the receive thread before Send returns.
    _tag_CaiNiaoPrintRequest* request = owned.release();
    AddPending(request);

    bool answered = false;
    if (Send(*request)) {
        // A closed connection ends the wait at once: no answer can come any more.
        const int woken = ManualResetEvent::WaitAny(
            {&request->event, m_transport->ClosedEvent(), cancel}, request->timeout);
        // A result of 0 stands for the request's own event, the first in the list. The second test
        // keeps an answer that came in just as the wait ended for another reason.
        answered = woken == 0 || request->event.IsSet();
    }
    // Taken out before it is read: once unlisted, no late answer touches it.
    std::unique_ptr<_tag_CaiNiaoPrintRequest> finished(TakePending(request->requestID));
    if (!finished)
        return false;
    if (answered)
        answer = std::move(finished->replyText);
    return answered;
}

int CTBCaiNiaoPrinterManage::GetPrinters(std::vector<_tag_CaiNiaoPrinterInfo>& list,
                                         ManualResetEvent* cancel)
{
    Json::Value request(Json::objectValue);
    request["cmd"] = "getPrinters";
    std::string answer;
    if (!Exchange(std::move(request), answer, cancel))
        return 0;
    return ReadPrintersAnswer(answer, list);
}

int CTBCaiNiaoPrinterManage::GetUsablePrinters(std::vector<std::wstring>& names)
{
    std::vector<_tag_CaiNiaoPrinterInfo> printers;
    // Zero covers a failed exchange as well as an answer with an empty array, so both lead to the
    // warning.
    if (GetPrinters(printers) <= 0) {
        if (m_warn)
            m_warn(kGetPrintersFailedText);
        else
            LogError("%s", WideToUtf8A(kGetPrintersFailedText).c_str());
        return 0;
    }
    for (std::wstring& name : UsablePrinterNames(printers))
        names.push_back(std::move(name));
    // Counts the printers reported, not the names added: with one "enable" and two "disable"
    // printers, one name is appended and 3 is returned.
    return static_cast<int>(printers.size());
}

int CTBCaiNiaoPrinterManage::Print(const Json::Value& task, int preview, ManualResetEvent* cancel)
{
    // The explicit copy is a temporary, which selects the overload below; passing task itself
    // would make this function call itself without end.
    return Print(Json::Value(task), preview, cancel);
}

int CTBCaiNiaoPrinterManage::Print(Json::Value&& task, int preview, ManualResetEvent* cancel)
{
    Json::Value request(Json::objectValue);
    request["cmd"] = "print";
    request["task"] = std::move(task);
    std::string answer;
    if (!Exchange(std::move(request), answer, cancel))
        return 0;
    const JsonItemRef document = JsonParse(answer);
    if (StringMember(document.Get(), "status") != "success")
        return 0;
    if (preview) {
        const std::string url = StringMember(document.Get(), "previewURL");
        // A page that does not open is only logged: the component has already reported success, so
        // the result stays 1.
        if (!url.empty() && m_openUrl && !m_openUrl(url))
            LogError("The print preview page could not be opened");
    }
    return 1;
}

void CTBCaiNiaoPrinterManage::OnReceive(const std::string& text, void* user)
{
    if (user)
        static_cast<CTBCaiNiaoPrinterManage*>(user)->Receive(text);
}

void CTBCaiNiaoPrinterManage::Receive(const std::string& text)
{
    const JsonItemRef document = JsonParse(text);
    if (!cJSON_IsObject(document.Get())) {
        LogDebug("Print component: a message that is not JSON (%zu bytes) was dropped",
                 text.size());
        return;
    }
    // An answer without an ID reads as the empty string, which matches no request since
    // NextRequestId always yields digits.
    const std::string requestID = StringMember(document.Get(), "requestID");
    {
        // The lock is held until the event is set. Otherwise Exchange could time out, take the
        // request off the list and free it while the text is still being stored here.
        std::lock_guard<std::mutex> lock(m_lock);
        for (_tag_CaiNiaoPrintRequest* request : m_pending)
            if (request->requestID == requestID) {
                request->replyText = text;
                request->event.Set();
                return;
            }
    }
    LogDebug("Print component: an answer to no waiting request (cmd \"%s\") was dropped",
             StringMember(document.Get(), "cmd").c_str());
}
