#pragma once

// The one CSV grammar of the text imports, fed piece by piece so that a file
// is split while it is decoded and never held whole as wide text.
//
// The first tab or comma outside quotes decides the separator for the whole
// text; a double quote opens quotes only at the start of a cell; runs of line
// breaks end one row (blank lines give no rows); a zero character ends the
// text. One splitter belongs to one thread.

#include <string>
#include <string_view>
#include <vector>

/// The cells of one row, in column order.
using CsvRow = std::vector<std::wstring>;
/// Rows in file order; rows may have different numbers of cells.
using CsvRowList = std::vector<CsvRow>;

class CCsvSplitter {
public:
    /// Appends the rows it finds to rows, which it does not clear.
    explicit CCsvSplitter(CsvRowList& rows) : m_rows(rows) {}

    /// Splits the next piece of the text. False once a zero character has
    /// ended the text; later pieces are then ignored.
    bool Feed(std::wstring_view piece);
    /// Ends the text: a non-empty pending cell and a row with cells are kept.
    void Finish();
    /// True when the text had at least one character before its end.
    bool HadText() const { return m_hadText; }

private:
    enum class Separator { Undecided, Tab, Comma };

    void EndCell();
    void EndRow();
    /// Handles the character at p outside quotes; returns the next position.
    const wchar_t* StepOutsideQuotes(const wchar_t* p, const wchar_t* end);
    const wchar_t* StepInsideQuotes(const wchar_t* p, const wchar_t* end);

    CsvRowList& m_rows;
    CsvRow m_row;
    std::wstring m_cell;
    Separator m_separator = Separator::Undecided;
    bool m_inQuotes = false;
    /// A double quote inside quotes ended the last piece; the next character
    /// tells whether it was doubled.
    bool m_quotePending = false;
    /// Line breaks that follow the one that ended a row are skipped.
    bool m_skipLineBreaks = false;
    bool m_ended = false;
    bool m_hadText = false;
};
