#pragma once

// GTK's file target ("Print to File") as a printer of the print engine: a
// template whose printer is kPrintToFilePrinter prints into a PDF file, the
// one chosen with it in the print dialog or asked for when its job begins.

#include <string>

inline constexpr const wchar_t* kPrintToFilePrinter = L"Print to File";

inline bool IsPrintToFile(const std::wstring& printerName)
{
    return printerName == kPrintToFilePrinter;
}
