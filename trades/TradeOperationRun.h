#pragma once

// What a batch trade operation reports to and watches while it runs on its
// output window's worker: the lines, the bar, the window's stop event (tested
// before each trade) and the calls' cancel event (it also ends a running
// call's retry waits).

#include "common/JobProgress.h"
#include "common/JobSink.h"
#include "common/StopEvent.h"
#include "net/PlatformCallContext.h"

#include <functional>

class ManualResetEvent;

struct TradeOperationRun {
    IJobSink& sink;
    IJobProgress& progress;
    const CStopEvent& stop;
    ManualResetEvent* cancel;
    const PlatformCallContext& context;
};

/// The frame of a run: the first line, the body, then stoppedLine or
/// doneLine as the last line and in status pane 0. Returns the body's result.
int RunWithEndLines(const TradeOperationRun& run, const wchar_t* firstLine,
                    const wchar_t* stoppedLine, const wchar_t* doneLine,
                    const std::function<int()>& body);
