#pragma once

// Holds the clock of the time texts at one second for a test's lifetime, so
// that "now" in requests and stamps is known.

#include "common/TimeTexts.h"

#include <chrono>

namespace daxtest {

/// 2024-03-04 23:08:09 UTC.
inline constexpr TimeValue kFixedNow = 1709593689;

class FixedClockScope {
public:
    FixedClockScope() { SetClock(&Now); }
    ~FixedClockScope() { SetClock(nullptr); }
    FixedClockScope(const FixedClockScope&) = delete;
    FixedClockScope& operator=(const FixedClockScope&) = delete;

private:
    static std::chrono::system_clock::time_point Now()
    {
        return std::chrono::system_clock::time_point(std::chrono::seconds(kFixedNow));
    }
};

} // namespace daxtest
