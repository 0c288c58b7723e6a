#pragma once

// The one CSV grammar of the text imports, fed piece by piece so that a file
// is split while it is decoded and never held whole as wide text.
//
// The first tab or comma outside quotes decides the separator for the whole
// text; a double quote opens quotes only at the start of a cell; runs of line
// breaks end one row (blank lines give no rows); zero characters are skipped
// as if absent (a stray NUL byte must not cost the rest of the file). One
// splitter belongs to one thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The cells of one row, in column order.
using CsvRow = std::vector<std::wstring>;
/// Rows in file order; rows may have different numbers of cells.
using CsvRowList = std::vector<CsvRow>;

class CCsvSplitter {
public:
    /// Receives each row as it ends. The row's storage is reused for the next
    /// one: a sink that keeps rows copies them.
    using RowSink = std::function<void(const CsvRow& row)>;

    /// Appends the rows it finds to rows, which it does not clear.
    explicit CCsvSplitter(CsvRowList& rows);
    explicit CCsvSplitter(RowSink sink) : m_sink(std::move(sink)) {}

    /// Splits the next piece of the text.
    void Feed(std::wstring_view piece);
    /// Ends the text: a non-empty pending cell and a row with cells are kept.
    void Finish();
    /// True when the text had at least one character other than zero.
    bool HadText() const { return m_hadText; }

private:
    enum class Separator { Undecided, Tab, Comma };

    /// Ends the cell of the pending characters followed by tail.
    void EndCell(std::wstring_view tail);
    void EndRow();
    /// Handles a special character outside quotes that follows a run of
    /// ordinary characters not yet in the pending cell.
    void OnSpecialOutsideQuotes(wchar_t c, std::wstring_view run);
    /// Collects quoted characters from p; returns the next position.
    const wchar_t* StepInsideQuotes(const wchar_t* p, const wchar_t* end);

    RowSink m_sink;
    /// The current row: its first m_cellCount cells are this row's; the
    /// strings keep their capacity from row to row.
    CsvRow m_row;
    size_t m_cellCount = 0;
    std::wstring m_cell; // the pending cell, a buffer that keeps its capacity
    Separator m_separator = Separator::Undecided;
    bool m_inQuotes = false;
    /// A double quote inside quotes ended the last piece; the next character
    /// tells whether it was doubled.
    bool m_quotePending = false;
    /// Line breaks that follow the one that ended a row are skipped.
    bool m_skipLineBreaks = false;
    bool m_hadText = false;
};
