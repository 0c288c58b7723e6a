#pragma once

// Reads a printed PDF back as a person and a scanner would: its text through
// pdftotext, its barcodes through zbarimg on the page rendered at 300 dpi
// by pdftoppm (poppler-utils and zbar-tools).

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace daxtest {

/// The command's standard output (its errors are dropped).
inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        std::array<char, 4096> buffer{};
        size_t read = 0;
        while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), read);
        pclose(pipe);
    }
    return out;
}

inline std::string Quoted(const std::filesystem::path& path)
{
    std::string quoted = "'";
    for (const char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// The PDF's text, pages in order.
inline std::string PdfText(const std::filesystem::path& pdf)
{
    return CommandOutput("pdftotext -layout " + Quoted(pdf) + " -");
}

/// "TYPE:text" of every symbol zbarimg finds on the PDF's first page
/// (e.g. "CODE-128:SF1", "QR-Code:…"), sorted.
inline std::vector<std::string> PdfSymbols(const std::filesystem::path& pdf)
{
    const std::string page = pdf.string() + ".scan";
    CommandOutput("pdftoppm -r 300 -gray -singlefile -png " + Quoted(pdf) + " " + Quoted(page));
    const std::string out = CommandOutput("zbarimg -q " + Quoted(page + ".png"));
    std::filesystem::remove(page + ".png");
    std::vector<std::string> symbols;
    for (size_t start = 0; start < out.size();) {
        const size_t end = std::min(out.find('\n', start), out.size());
        symbols.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    std::sort(symbols.begin(), symbols.end());
    return symbols;
}

} // namespace daxtest
