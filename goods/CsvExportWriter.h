#pragma once

// The CSV files the lists export: UTF-16LE with the mark FF FE; a header
// line of names each followed by TAB, ended by LF alone; rows of quoted cells
// (quotes doubled) each followed by TAB, ended by CR LF. Spreadsheets open
// such a file as it is, ids and Chinese text intact. Output is buffered; one
// writer belongs to one thread.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CsvExportWriter {
public:
    CsvExportWriter() = default;
    CsvExportWriter(const CsvExportWriter&) = delete;
    CsvExportWriter& operator=(const CsvExportWriter&) = delete;
    ~CsvExportWriter();

    /// Creates the file anew (replacing one that exists) and writes the mark.
    bool Open(const std::filesystem::path& path);
    /// The header line of the chosen names (see HeaderPieces).
    void WriteHeader(const std::vector<std::wstring>& names);
    /// One quoted cell; withTab keeps a TAB inside the quotes after the
    /// value, so a spreadsheet reads long digits as text.
    void WriteCell(std::wstring_view value, bool withTab = false);
    /// One unquoted cell cleaned as a header piece is (see HeaderPieces).
    void WritePlainCell(std::wstring_view value);
    /// Ends the row with CR LF.
    void EndRow();
    /// Flushes and closes; false when any write failed.
    bool Close();

private:
    void Put(std::wstring_view text);
    void PutUnit(wchar_t c);
    void Flush();

    std::FILE* m_file = nullptr;
    std::u16string m_buffer;
    bool m_failed = false;
};

/// The header cells a chosen name gives: a name holding the two characters
/// backslash and "t" after its first character is split there into several
/// cells. TAB, CR and LF inside a piece become blanks, and a piece holding a
/// double quote is quoted with its quotes doubled, so no piece can start a
/// column or a row of its own.
std::vector<std::wstring> HeaderPieces(const std::wstring& name);
