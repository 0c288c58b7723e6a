#pragma once

// CAddressParseWorker: sends the free text of the supplementary-order entry
// to the address parser on its own thread, so typing never waits for the
// server. Only the latest text is parsed: texts typed while a parse runs
// replace each other, and each answer carries the number of its request so
// the window applies only the answer for the text it still shows.
//
// Threads: Request from the owner's thread; the callback runs on the worker.
// The destructor abandons a parse in flight and waits for the worker.

#include "common/ManualResetEvent.h"
#include "shipping/SupplementReceiver.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class CAddressParseWorker {
public:
    /// The parse of request `number` of text: the parser's result and fields.
    using ResultFn = std::function<void(unsigned number, const std::wstring& text, int result,
                                        const DaxAddress& address)>;

    CAddressParseWorker(AddressParseFn parse, ResultFn done);
    ~CAddressParseWorker();
    CAddressParseWorker(const CAddressParseWorker&) = delete;
    CAddressParseWorker& operator=(const CAddressParseWorker&) = delete;

    /// Queues the text (replacing one not yet started); its request number.
    unsigned Request(std::wstring text);

private:
    void Run();

    AddressParseFn m_parse;
    ResultFn m_done;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<std::pair<unsigned, std::wstring>> m_pending;
    unsigned m_lastNumber = 0;
    bool m_quit = false;
    ManualResetEvent m_cancel;
    std::thread m_thread;
};
