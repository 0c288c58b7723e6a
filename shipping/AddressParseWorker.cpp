/*
 * One thread waits for a text in a single slot, parses it and reports the result. The mutex guards
 * the slot, the number and the quit mark, but is not held during the parse or the callback, so
 * Request does not wait for either.
 */
#include "shipping/AddressParseWorker.h"

// The thread starts here, so m_thread must stay the last member: Run uses all the others at once.
CAddressParseWorker::CAddressParseWorker(AddressParseFn parse, ResultFn done)
    : m_parse(std::move(parse)), m_done(std::move(done)), m_thread([this] { Run(); })
{
}

CAddressParseWorker::~CAddressParseWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_pending.reset();
    }
    // A cancelled parse still reaches the callback before join returns, so whatever the callback
    // uses must still exist.
    m_cancel.Set();
    m_wake.notify_all();
    m_thread.join();
}

unsigned CAddressParseWorker::Request(std::wstring text)
{
    unsigned number = 0;
    {
        std::lock_guard lock(m_mutex);
        number = ++m_lastNumber;
        m_pending.emplace(number, std::move(text));
    }
    m_wake.notify_all();
    return number;
}

void CAddressParseWorker::Run()
{
    for (;;) {
        std::pair<unsigned, std::wstring> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_pending.has_value(); });
            if (m_quit)
                return;
            job = std::move(*m_pending);
            m_pending.reset();
        }
        DaxAddress address;
        const int result = m_parse ? m_parse(job.second, address, &m_cancel) : -1;
        // A failed parse fills nothing: the fields are shown empty.
        if (result != 0)
            address = DaxAddress();
        m_done(job.first, job.second, result, address);
    }
}
