/*
 * Splits the text at line feeds, then cuts measured pieces off each paragraph until the remainder
 * fits the width; carriage returns are dropped first.
 */
#include "ui/ReportTextWrap.h"

#include <wx/dc.h>

std::vector<wxString> WrapTextLines(wxDC& dc, const wxString& text, int width)
{
    std::vector<wxString> lines;
    wxString rest = text;
    rest.Replace("\r", "");
    for (const wxString& paragraph : wxSplit(rest, '\n', '\0')) {
        wxString line = paragraph;
        while (!line.empty()) {
            wxArrayInt extents;
            if (width <= 0 || !dc.GetPartialTextExtents(line, extents) || extents.empty() ||
                extents.back() <= width) {
                lines.push_back(line);
                break;
            }
            size_t fit = 0;
            while (fit < extents.size() && extents[fit] <= width)
                ++fit;
            // At least one character is taken even when none fits, so the remainder shrinks on
            // every pass and the loop ends.
            if (fit == 0)
                fit = 1;
            // Prefer breaking after a blank within the part that fits.
            size_t blank = line.find_last_of(' ', fit - 1);
            // The blank stays at the end of the upper line. With characters 10 wide and a width of
            // 45, "ab cdef" has fit 4 and its blank at 2, so the cut is 3: "ab " and "cdef".
            size_t cut = blank != wxString::npos && blank > 0 ? blank + 1 : fit;
            lines.push_back(line.Left(cut));
            line = line.Mid(cut);
        }
        if (paragraph.empty())
            lines.push_back(wxString());
    }
    if (lines.empty())
        lines.push_back(wxString());
    return lines;
}
