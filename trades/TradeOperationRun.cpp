/*
 * The stop event is read after the body returns, so it alone, not the body's result, decides which
 * closing line appears.
 */
#include "trades/TradeOperationRun.h"

int RunWithEndLines(const TradeOperationRun& run, const wchar_t* firstLine,
                    const wchar_t* stoppedLine, const wchar_t* doneLine,
                    const std::function<int()>& body)
{
    run.sink.Log(LogSeverity::Info, firstLine);
    const int result = body();
    const std::wstring last = run.stop.IsSet() ? stoppedLine : doneLine;
    run.sink.Log(LogSeverity::Info, last);
    run.sink.SetStatus(0, last);
    return result;
}
