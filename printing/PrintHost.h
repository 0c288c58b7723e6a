#pragma once

// What printer set-up needs from the program's windows: the two questions,
// the print dialog, and opening the chosen printer. The window host runs them
// on the UI thread while the print job's worker waits; tests give a fake.

#include <memory>
#include <optional>
#include <string>

class CPrintDevice;

/// The printer and paper a job prints with, kept across jobs once chosen.
struct PrinterSetup {
    std::wstring printerName;
    /// The printer's dots per inch (from CUPS, else the fallback setting).
    int ppiX = 0;
    int ppiY = 0;
    /// User paper of paperWidth × paperHeight tenths of a millimetre,
    /// portrait; otherwise the printer's own paper.
    bool userPaper = false;
    int paperWidth = 0;
    int paperHeight = 0;
};

class CPrintHost {
public:
    virtual ~CPrintHost() = default;
    /// A Yes/No question with the question icon; true for Yes.
    virtual bool AskYesNo(const std::wstring& question) = 0;
    /// The print dialog (no print to file); the chosen printer's name, empty
    /// when cancelled.
    virtual std::optional<std::wstring> ShowPrintDialog() = 0;
    /// Opens the printer with its fifteen fonts; null when it cannot.
    virtual std::unique_ptr<CPrintDevice> CreateDevice(const PrinterSetup& setup) = 0;
};
