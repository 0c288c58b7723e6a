#pragma once

// The job of every batch-print window built on the template engine
// (exchange sheets, delivery notes): printer set-up, then every remaining
// record, then the printer closed. The window's pause reaches the engine
// through its cancel event, which the record callbacks set. Worker thread.

#include <string>

class CBatchPrint;

struct TemplatePrintOutcome {
    /// 1: the records ran out, or a pause stopped the job between records;
    /// 0: the printer set-up was refused or the job failed.
    int result = 0;
    /// Why a failed job failed (the engine's text); empty otherwise.
    std::wstring errorText;
};

/// The printer set-up's refusal, for a window's status line.
inline constexpr const wchar_t* kPrinterSetupRefusedText = L"没有选择可用的打印机，未打印";

/// Begins printing, resets the cancel event, prints, ends printing.
TemplatePrintOutcome RunTemplatePrintJob(CBatchPrint& engine);
