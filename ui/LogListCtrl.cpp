#include "ui/LogListCtrl.h"

#include "common/OutputJob.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

namespace {
constexpr int kPadding = 2;
} // namespace

CLogListCtrl::CLogListCtrl(wxWindow* parent, wxWindowID id, bool appendAtEnd)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN),
      m_appendAtEnd(appendAtEnd), m_normalFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT))
{
    m_errorFont = m_normalFont;
    m_errorFont.SetPixelSize(wxSize(0, 16));
    m_errorFont.SetWeight(wxFONTWEIGHT_BOLD);
    GetTextExtent("Ag", nullptr, &m_normalRowHeight, nullptr, nullptr, &m_normalFont);
    GetTextExtent("Ag", nullptr, &m_errorRowHeight, nullptr, nullptr, &m_errorFont);
    Bind(wxEVT_SIZE, &CLogListCtrl::OnResize, this);
}

void CLogListCtrl::AppendLines(std::vector<LogLine> lines)
{
    if (lines.empty())
        return;
    m_entries.reserve(m_entries.size() + lines.size());
    for (LogLine& line : lines)
        m_entries.push_back(Entry{std::move(line), -1, {}});
    SetItemCount(m_entries.size());
    RefreshAll();
}

size_t CLogListCtrl::EntryIndex(size_t item) const
{
    // Entries are kept in writing order; newest-on-top only reverses the view.
    return m_appendAtEnd ? item : m_entries.size() - 1 - item;
}

const LogLine& CLogListCtrl::Line(size_t index) const
{
    return m_entries[EntryIndex(index)].line;
}

std::wstring CLogListCtrl::LineMarkup(size_t index) const
{
    const LogLine& line = Line(index);
    return LogLineMarkup(line.text, line.severity);
}

const wxFont& CLogListCtrl::FontOf(const LogLine& line) const
{
    return line.severity == LogSeverity::Error ? m_errorFont : m_normalFont;
}

int CLogListCtrl::RowHeight(const LogLine& line) const
{
    return line.severity == LogSeverity::Error ? m_errorRowHeight : m_normalRowHeight;
}

int CLogListCtrl::TextWidth() const
{
    return std::max(1, GetClientSize().x - 2 * kPadding);
}

const CLogListCtrl::Entry& CLogListCtrl::Wrapped(size_t item) const
{
    Entry& entry = m_entries[EntryIndex(item)];
    int width = TextWidth();
    if (entry.wrapWidth == width)
        return entry;
    entry.wrapWidth = width;
    entry.breaks.assign(1, 0);
    const std::wstring& text = entry.line.text;
    if (text.empty())
        return entry;
    // Most lines fit on one row; only those that do not need a DC's extents.
    wxString wide(text);
    int fullWidth = 0;
    GetTextExtent(wide, &fullWidth, nullptr, nullptr, nullptr, &FontOf(entry.line));
    if (fullWidth <= width)
        return entry;
    wxClientDC dc(const_cast<CLogListCtrl*>(this));
    dc.SetFont(FontOf(entry.line));
    wxArrayInt extents;
    if (!dc.GetPartialTextExtents(wide, extents) || extents.size() != wide.length())
        return entry;
    // Greedy wrap at the last space that fits, else at the character.
    size_t rowStart = 0;
    int rowOrigin = 0;
    size_t lastSpace = std::wstring::npos;
    for (size_t i = 0; i < extents.size(); ++i) {
        if (text[i] == L' ')
            lastSpace = i;
        if (extents[i] - rowOrigin > width && i > rowStart) {
            size_t next =
                (lastSpace != std::wstring::npos && lastSpace > rowStart) ? lastSpace + 1 : i;
            entry.breaks.push_back(next);
            rowStart = next;
            rowOrigin = next > 0 ? extents[next - 1] : 0;
            lastSpace = std::wstring::npos;
        }
    }
    return entry;
}

wxCoord CLogListCtrl::OnMeasureItem(size_t n) const
{
    const Entry& entry = Wrapped(n);
    return static_cast<wxCoord>(entry.breaks.size()) * RowHeight(entry.line) + 2 * kPadding;
}

void CLogListCtrl::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const
{
    if (Line(n).severity == LogSeverity::Error) {
        dc.SetBrush(*wxRED_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
        return;
    }
    wxVListBox::OnDrawBackground(dc, rect, n);
}

void CLogListCtrl::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    const Entry& entry = Wrapped(n);
    dc.SetFont(FontOf(entry.line));
    dc.SetTextForeground(*wxBLACK);
    const std::wstring& text = entry.line.text;
    int y = rect.y + kPadding;
    for (size_t row = 0; row < entry.breaks.size(); ++row) {
        size_t begin = entry.breaks[row];
        size_t end = row + 1 < entry.breaks.size() ? entry.breaks[row + 1] : text.size();
        dc.DrawText(wxString(text.substr(begin, end - begin)), rect.x + kPadding, y);
        y += RowHeight(entry.line);
    }
}

void CLogListCtrl::OnResize(wxSizeEvent& event)
{
    // Heights depend on the width: let the scroll helper measure again.
    RefreshAll();
    event.Skip();
}
