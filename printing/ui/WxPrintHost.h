#pragma once

// The print host of the program's windows: the questions as message boxes and
// the system print dialog on the owning window's UI thread, and printers
// opened there: CUPS queues, or for the file target a PDF file, the one chosen
// with it in the print dialog or else asked for when the job opens it. Its calls may come from the
// print job's worker (they wait for the UI thread) or from the UI thread itself.

#include "common/StopEvent.h"
#include "printing/PrintHost.h"
#include "printing/PrinterLookup.h"
#include "ui/WindowCall.h"

class CWxPrintHost final : public CPrintHost {
public:
    /// window: the dialog the questions belong to; stop: ends a wait for
    /// the UI thread (may be null).
    CWxPrintHost(WindowLinkPtr window, const CPrinterLookup& lookup, const CStopEvent* stop);

    bool AskYesNo(const std::wstring& question) override;
    std::optional<std::wstring> ShowPrintDialog() override;
    std::unique_ptr<CPrintDevice> CreateDevice(const PrinterSetup& setup) override;

private:
    WindowLinkPtr m_window;
    const CPrinterLookup& m_lookup;
    const CStopEvent* m_stop;
    /// The print dialog's output file for the next device (job's thread).
    std::string m_chosenOutputFile;
};
