#pragma once

// The system print dialog (GTK's own, over CUPS and its file target) for
// choosing a printer only: no page range, no copies, no print preview. Shown
// directly rather than through wxPrintDialog, which runs it on a print
// operation that only exists while wxPrinter prints (so every opening printed
// GTK criticals) and cannot tell the file target from a queue of that name.
// UI thread only.

#include <optional>
#include <string>

class wxWindow;

struct SystemPrinterChoice {
    /// The CUPS queue's name, or kPrintToFilePrinter for the file target.
    std::wstring printer;
    /// The file target's output file (UTF-8 path), else empty.
    std::string outputFile;
};

/// The printer chosen; nothing when the dialog was cancelled.
std::optional<SystemPrinterChoice> ShowSystemPrintDialog(wxWindow* parent);
