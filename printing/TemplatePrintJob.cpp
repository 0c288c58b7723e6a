#include "printing/TemplatePrintJob.h"

#include "printing/BatchPrint.h"

TemplatePrintOutcome RunTemplatePrintJob(CBatchPrint& engine)
{
    if (!engine.BeginPrinting())
        return {0, kPrinterSetupRefusedText};
    engine.CancelEvent().Reset();
    const bool finished = engine.PrintJob();
    engine.EndPrinting();
    // Judged by this job alone: the engine's error flag, once set by a
    // missing element file, stays set for the jobs after it.
    if (finished || (engine.CancelEvent().IsSet() && engine.GetErrorText().empty()))
        return {1, {}};
    return {0, engine.GetErrorText()};
}
