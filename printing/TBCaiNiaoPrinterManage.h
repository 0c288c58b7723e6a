#pragma once

// CTBCaiNiaoPrinterManage: the client of the Cainiao print component. Every
// request ("getPrinters", "print") is one compact JSON object (members
// sorted, UTF-8, one line feed) with its own "requestID"; the sending thread
// lists it as pending and waits on its event, and the transport's receive
// thread (OnReceive) completes the first pending request whose requestID is
// byte-equal to the answer's. Answers stay UTF-8, so printer names outside
// GBK survive.
//
// Threads: Connect, Disconnect and the destructor on the owner's thread
// (a worker while the owner waits for it: both block);
// GetPrinters and Print on any one thread at a time per request (the UI
// thread must not wait on them: run them on a worker); OnReceive on the
// transport's receive thread. The pending list is touched only under m_lock,
// which no waiting thread holds.

#include "common/ManualResetEvent.h"
#include "printing/PrintComponentPages.h"
#include "printing/PrinterManager.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <json/value.h>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

/// One request from sending to its end.
struct _tag_CaiNiaoPrintRequest {
    std::string requestText; ///< the JSON text sent (UTF-8)
    std::string requestID;
    std::string replyText; ///< the matching answer (UTF-8), under the client's lock
    ManualResetEvent event;
    std::chrono::milliseconds timeout{60000};
};

/// One printer of a getPrinters answer; texts in UTF-8.
struct _tag_CaiNiaoPrinterInfo {
    std::string name;
    std::string status;
    std::string type;
};

/// Appends one record per element of the "printers" array of a getPrinters
/// answer; returns the array's size, or 0 when the text is not JSON or has
/// no such array.
int ReadPrintersAnswer(const std::string& answer, std::vector<_tag_CaiNiaoPrinterInfo>& list);

/// The names of the printers that may be offered: status empty or exactly
/// "enable", in the component's order, duplicates kept.
std::vector<std::wstring> UsablePrinterNames(const std::vector<_tag_CaiNiaoPrinterInfo>& printers);

inline constexpr const wchar_t* kGetPrintersFailedText =
    L"获取打印机信息失败，请检查云打印组件，是否有打印机可用";

class CTBCaiNiaoPrinterManage {
public:
    using WarningFunction = std::function<void(const std::wstring& text)>;
    using Clock = std::function<int64_t()>; ///< seconds since 1970-01-01 UTC

    static constexpr std::chrono::milliseconds kReplyTimeout{60000};

    /// Unconnected, for the component address of the settings.
    CTBCaiNiaoPrinterManage();
    ~CTBCaiNiaoPrinterManage();
    CTBCaiNiaoPrinterManage(const CTBCaiNiaoPrinterManage&) = delete;
    CTBCaiNiaoPrinterManage& operator=(const CTBCaiNiaoPrinterManage&) = delete;

    /// Replaces the transport by a new one for address (null or empty: the
    /// stored address, which a given one does not change): 1 connected, -1 not.
    /// Blocks up to the connect and handshake times; cancel (may be null)
    /// ends it early, not connected.
    int Connect(const char* address = nullptr, const ManualResetEvent* cancel = nullptr);
    /// Deletes the transport, closing its connection; waits for the
    /// component's answer to the close up to the close time, or until
    /// cancel (may be null) is set.
    void Disconnect(const ManualResetEvent* cancel = nullptr);

    /// Asks for the printers and appends one record per element of the
    /// answer's "printers" array; returns that array's size, or 0 when the
    /// send failed, no answer came in time, the answer is not JSON, or cancel
    /// was set.
    int GetPrinters(std::vector<_tag_CaiNiaoPrinterInfo>& list, ManualResetEvent* cancel = nullptr);
    /// GetPrinters, then the usable names; 0 (after the warning) when no
    /// printer came, else a positive number.
    int GetUsablePrinters(std::vector<std::wstring>& names);
    /// Sends a print task: 1 when the answer's "status" is exactly "success",
    /// else 0. In preview mode a success opens the answer's "previewURL".
    int Print(const Json::Value& task, int preview, ManualResetEvent* cancel = nullptr);
    /// The same, taking the task over (a batch's task is megabytes: no copy).
    int Print(Json::Value&& task, int preview, ManualResetEvent* cancel = nullptr);
    /// The seconds now, then the counter's next value, as decimal digits.
    std::string NextRequestId();

    /// The transport's receive callback; user is the client.
    static void OnReceive(const std::string& text, void* user);

    const std::string& Address() const { return m_address; }
    bool Connected() const;
    /// Requests listed right now.
    int PendingCount() const;

    void SetReplyTimeout(std::chrono::milliseconds timeout) { m_replyTimeout = timeout; }
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    /// Shows GetUsablePrinters' warning; by default it is only logged.
    void SetWarningFunction(WarningFunction warn) { m_warn = std::move(warn); }
    /// Opens the preview page; by default the settings' browser.
    void SetUrlOpener(PrintComponentUrlOpener open) { m_openUrl = std::move(open); }

private:
    /// Sends the request object and waits for its answer; true with the
    /// answer's text, false when the exchange failed.
    bool Exchange(Json::Value request, std::string& answer, ManualResetEvent* cancel);
    void AddPending(_tag_CaiNiaoPrintRequest* request);
    _tag_CaiNiaoPrintRequest* TakePending(const std::string& requestID);
    int Send(const _tag_CaiNiaoPrintRequest& request);
    void Receive(const std::string& text);

    std::list<_tag_CaiNiaoPrintRequest*> m_pending; ///< under m_lock
    mutable std::mutex m_lock;
    std::unique_ptr<PrinterManager> m_transport;
    std::string m_address;
    std::atomic<int32_t> m_counter{0};
    std::chrono::milliseconds m_replyTimeout = kReplyTimeout;
    Clock m_clock;
    WarningFunction m_warn;
    PrintComponentUrlOpener m_openUrl;
};
