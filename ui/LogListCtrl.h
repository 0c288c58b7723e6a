#pragma once

// CLogListCtrl: the output dialog's log list. A virtual list of wrapped text
// lines; error lines are large, bold, on red. New lines go to the bottom or,
// with append at end off, to the top. It keeps each line's markup form for a
// markup renderer (see LineMarkup); it draws the plain text itself, so "<" and
// "&" show literally. The list is not scrolled when lines arrive. UI thread only.

#include "common/JobSink.h"

#include <string>
#include <vector>
#include <wx/vlbox.h>

struct LogLine {
    LogSeverity severity;
    std::wstring text;
};

class CLogListCtrl : public wxVListBox {
public:
    CLogListCtrl(wxWindow* parent, wxWindowID id, bool appendAtEnd);

    /// Adds lines in the order they were written.
    void AppendLines(std::vector<LogLine> lines);
    /// The line shown as item index (0 is the top).
    const LogLine& Line(size_t index) const;
    /// The line's markup item, as the markup list control takes it.
    std::wstring LineMarkup(size_t index) const;
    /// The number of rows item index wraps into at the list's width.
    size_t WrappedRows(size_t index) const { return Wrapped(index).breaks.size(); }

private:
    struct Entry {
        LogLine line;
        int wrapWidth = -1;         // width the breaks were computed for
        std::vector<size_t> breaks; // start of each wrapped row
    };
    size_t EntryIndex(size_t item) const;
    const Entry& Wrapped(size_t item) const;
    const wxFont& FontOf(const LogLine& line) const;
    int RowHeight(const LogLine& line) const;
    int TextWidth() const;

    wxCoord OnMeasureItem(size_t n) const override;
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnResize(wxSizeEvent& event);

    mutable std::vector<Entry> m_entries;
    bool m_appendAtEnd;
    wxFont m_normalFont;
    wxFont m_errorFont;
    int m_normalRowHeight = 0;
    int m_errorRowHeight = 0;
};
