#pragma once

// A job measured beside its floor slice by slice: each slice runs both, the
// one going first alternating, so the load of other work falls on both alike.

#include <benchmark/benchmark.h>

namespace daxbench {

/// Runs `ours` and `floor` on one slice, ours first on even slices.
template <typename Ours, typename Floor>
void RunSliceBesideFloor(int slice, Ours&& ours, Floor&& floor)
{
    if (slice % 2 == 0) {
        ours();
        floor();
    } else {
        floor();
        ours();
    }
}

/// Counters `oursName` and "floor_s" (seconds over all slices) and "ratio"
/// (ours over the floor).
inline void ReportBesideFloor(benchmark::State& state, const char* oursName, double ours,
                              double floor)
{
    state.counters[oursName] = ours;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = ours / floor;
}

} // namespace daxbench
