#pragma once

// What a batch trade operation reports to and watches while it runs on its
// output window's worker: the lines, the bar, the window's stop event (tested
// before each trade) and the calls' cancel event (it also ends a running
// call's retry waits).

#include "common/JobProgress.h"
#include "common/JobSink.h"
#include "common/StopEvent.h"
#include "net/PlatformCallContext.h"

class ManualResetEvent;

struct TradeOperationRun {
    IJobSink& sink;
    IJobProgress& progress;
    const CStopEvent& stop;
    ManualResetEvent* cancel;
    const PlatformCallContext& context;
};
