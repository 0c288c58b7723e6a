#pragma once

// One shop account's platform-API usage as the vendor's server keeps it: the
// allowance and totals the server last reported, and the calls counted since
// the last report. Held by the account's record and shared with the reports
// still on their way, so a removed account's late report writes to a live block.
//
// Every field is atomic: the call wrappers' threads raise the pending counters,
// a report takes them with exchanges, and a pool worker writes the allowance
// and the totals while windows read them.

#include <array>
#include <atomic>
#include <cstdint>

/// The seven usage counters in the order the server names them.
inline constexpr int kTopApiCounterCount = 7;
inline constexpr std::array<const char*, kTopApiCounterCount> kTopApiCounterNames = {
    "itemimgcount", "propimgcount", "picturecount", "updateapicount",
    "addapicount",  "getapicount",  "otherapicount"};
using TopApiCounterValues = std::array<int32_t, kTopApiCounterCount>;

struct TopApiUseCounters {
    /// The server's "maxapicount" plus "bonus".
    std::atomic<int32_t> allowance{0};
    /// The totals the server last reported.
    std::array<std::atomic<int32_t>, kTopApiCounterCount> reported{};
    std::atomic<int32_t> pendingTotal{0};
    std::array<std::atomic<int32_t>, kTopApiCounterCount> pending{};

    /// Takes every pending counter with an exchange against 0 and lowers the
    /// total by what was taken.
    TopApiCounterValues TakePending();
};
