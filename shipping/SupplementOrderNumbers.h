#pragma once

// The order numbers of supplementary orders (parcels for receivers without a
// platform order): the decimal text of a random number from 0 to 32766
// followed directly by the Unix time in seconds. Two numbers drawn in the
// same second differ only in their random part, so a number is drawn again
// while it was already handed out by this process or a stored package
// carries it as its trade id. Any thread: the issuer locks itself.

#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <unordered_set>

/// The number's text of a random part and a time.
std::wstring MakeSupplementOrderNo(int randomPart, int64_t unixSeconds);

class CSupplementOrderNumbers {
public:
    /// A random number from 0 to 32766.
    using RandomFn = std::function<int()>;
    /// True when a stored package already uses the number.
    using StoredFn = std::function<bool(const std::wstring& orderNo)>;

    /// Null functions: a seeded generator, and no stored numbers.
    explicit CSupplementOrderNumbers(RandomFn random = {}, StoredFn stored = {});

    /// A number not handed out before and not stored, at the clock's current
    /// second when one is left there (32,767 per second), else at a later
    /// second.
    std::wstring Next();
    /// Marks a number typed or kept by the user as taken.
    void Reserve(const std::wstring& orderNo);

    void SetStoredCheck(StoredFn stored);

private:
    bool IsTaken(const std::wstring& orderNo) const;

    mutable std::mutex m_mutex;
    RandomFn m_random;
    StoredFn m_stored;
    std::mt19937 m_engine;
    std::unordered_set<std::wstring> m_issued;
};

/// The program's issuer, shared by the typed and the imported orders.
CSupplementOrderNumbers& SupplementOrderNumbers();
