/*
 * Issues order numbers by drawing until a candidate is free, and remembers those it returns or is
 * told to reserve. One mutex covers the draw, the test and the remembering, so two threads cannot
 * get the same number.
 */
#include "shipping/SupplementOrderNumbers.h"

#include "common/TimeTexts.h"

namespace {

constexpr int kRandomRange = 32767;

} // namespace

std::wstring MakeSupplementOrderNo(int randomPart, int64_t unixSeconds)
{
    // The parts are joined without padding: 12 and 1700000000 give "121700000000".
    return std::to_wstring(randomPart) + std::to_wstring(unixSeconds);
}

CSupplementOrderNumbers::CSupplementOrderNumbers(RandomFn random, StoredFn stored)
    : m_random(std::move(random)), m_stored(std::move(stored)), m_engine(std::random_device{}())
{
}

void CSupplementOrderNumbers::SetStoredCheck(StoredFn stored)
{
    std::lock_guard lock(m_mutex);
    m_stored = std::move(stored);
}

bool CSupplementOrderNumbers::IsTaken(const std::wstring& orderNo) const
{
    // Runs with m_mutex held by Next. The stored check therefore must not call back into this
    // object, as the mutex is not recursive.
    return m_issued.count(orderNo) > 0 || (m_stored && m_stored(orderNo));
}

std::wstring CSupplementOrderNumbers::Next()
{
    std::lock_guard lock(m_mutex);
    std::uniform_int_distribution<int> draw(0, kRandomRange - 1);
    for (int64_t second = CurrentTime();; ++second) {
        // Each second offers 32,767 numbers; after as many draws all of them
        // are most likely taken, so the search moves on to the next second
        // instead of drawing forever.
        for (int attempt = 0; attempt < kRandomRange; ++attempt) {
            const int randomPart = m_random ? m_random() % kRandomRange : draw(m_engine);
            std::wstring number = MakeSupplementOrderNo(randomPart, second);
            if (IsTaken(number))
                continue;
            m_issued.insert(number);
            return number;
        }
    }
}

void CSupplementOrderNumbers::Reserve(const std::wstring& orderNo)
{
    std::lock_guard lock(m_mutex);
    m_issued.insert(orderNo);
}

CSupplementOrderNumbers& SupplementOrderNumbers()
{
    // Built on the first call; it has no stored check until SetStoredCheck supplies one.
    static CSupplementOrderNumbers numbers;
    return numbers;
}
