#include "common/TopApiUseCounters.h"

TopApiCounterValues TopApiUseCounters::TakePending()
{
    // The total gives up what was taken rather than being zeroed: a call
    // counted between the exchanges stays in both its counter and the total.
    TopApiCounterValues values{};
    int32_t taken = 0;
    for (int i = 0; i < kTopApiCounterCount; ++i) {
        values[i] = pending[i].exchange(0);
        taken += values[i];
    }
    pendingTotal -= taken;
    return values;
}
