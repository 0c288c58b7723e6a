#pragma once

// ComObject<T>: the concrete, reference-counted form of a COM-style class T.
// `new ComObject<T>` starts with one reference; the Release that brings the
// count to zero deletes the object. The count is atomic, so references may be
// added and released from any thread.

#include <atomic>
#include <cstdint>

template <class T> class ComObject final : public T {
public:
    uint32_t AddRef() override { return ++m_refCount; }
    uint32_t Release() override
    {
        const uint32_t count = --m_refCount;
        if (count == 0)
            delete this;
        return count;
    }

private:
    std::atomic<uint32_t> m_refCount{1};
};
