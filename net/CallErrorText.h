#pragma once

// The error text of a call family: a process-wide text into which a failed
// call copies its readable error, for the callers that show it. Written and
// read under its own lock; readers get a copy.

#include <mutex>
#include <string>

class CCallErrorText {
public:
    void Set(const std::wstring& text)
    {
        std::lock_guard lock(m_mutex);
        m_text = text;
    }
    std::wstring Get() const
    {
        std::lock_guard lock(m_mutex);
        return m_text;
    }

private:
    mutable std::mutex m_mutex;
    std::wstring m_text;
};
