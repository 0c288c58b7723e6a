#pragma once

// The suite's print server (scripts/cups-test-server, started by the CTest
// fixture): CUPS_SERVER points at its socket before anything asks CUPS, and
// the queue "DaxPDF" writes each job as a PDF into PdfFolder().

#include "tests/printing/ui/PdfReadBack.h"
#include "tests/support/TestData.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace daxtest {

inline constexpr const char* kPdfQueue = "DaxPDF";

inline std::filesystem::path PrintServerFolder()
{
    return DAX_PRINT_SERVER_DIR;
}

inline std::filesystem::path PdfFolder()
{
    return PrintServerFolder() / "pdf";
}

inline void UsePrintServer()
{
    setenv("CUPS_SERVER", (PrintServerFolder() / "cups.sock").c_str(), 1);
}

/// Runs a CUPS command line against the suite's server; its exit status.
inline int PrintServerCommand(const std::string& command)
{
    UsePrintServer();
    return std::system((command + " >/dev/null 2>&1").c_str());
}

/// Waits until the queue holds no job (one held while it was stopped
/// prints once it runs again); false after a minute.
inline bool WaitForEmptyQueue()
{
    UsePrintServer();
    for (int i = 0; i < 600; ++i) {
        if (CommandOutput(std::string("lpstat -o ") + kPdfQueue).empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

/// The PDFs the queue has written so far.
inline std::vector<std::filesystem::path> WrittenPdfs()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(PdfFolder()))
        if (entry.path().extension() == ".pdf")
            files.push_back(entry.path());
    return files;
}

} // namespace daxtest
