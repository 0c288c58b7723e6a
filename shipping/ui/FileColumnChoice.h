#pragma once

// The entries of a file-column choice: each entry shows a column's title and
// keeps the column's index in the row as its data; -1 names no column.
// UI thread only.

#include <wx/choice.h>

/// Appends an entry naming a file column (-1 for none).
void AppendFileColumn(wxChoice* choice, const wxString& title, int column);
/// The file column the selected entry names; -1 without a selection or for none.
int ChosenFileColumn(const wxChoice* choice);
