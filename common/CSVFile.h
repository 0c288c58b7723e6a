#pragma once

// The text rows of an imported CSV or TXT file and the operations that fill
// them: encoding detection, decoding and the CSV grammar. Belongs to the
// thread of the dialog that owns it.

#include "common/CsvSplitter.h"
#include "common/ImportMessages.h"

#include <cstdint>
#include <string>
#include <utility>

class CSVFile {
public:
    explicit CSVFile(ImportMessageFn showMessage) : m_showMessage(std::move(showMessage)) {}
    virtual ~CSVFile() = default;

    /// Splits text into rows appended to the text rows; a negative length
    /// means the text is zero-terminated. Reads at most length characters;
    /// zero characters within them are skipped. 0 for a null text or one
    /// without any other character, else 1.
    int SplitCsvText(const wchar_t* text, int64_t length);

    /// Detects the file's encoding (mark, else UTF-8 check, else the ANSI code
    /// page) and splits its text while decoding it. 1 on success and for a
    /// file of no bytes (no rows); 0 when the file cannot be mapped (after
    /// the open message) or holds no text.
    int LoadCsvFile(const std::wstring& path);

    /// Maps a UTF-16 LE file without mark and splits all of it; 0 after the
    /// open message when it cannot be mapped, or when it holds no text.
    int ParseUtf16File(const std::wstring& path);

    const CsvRowList& TextRows() const { return m_textRows; }
    void ClearTextRows() { m_textRows.clear(); }

protected:
    CsvRowList m_textRows;

private:
    ImportMessageFn m_showMessage;
};
