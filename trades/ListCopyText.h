#pragma once

// The copy commands of the list windows: one column's texts over the grid's
// selected rows, as one text for the clipboard. UI thread (it reads a grid).

#include "common/ReportGridCore.h"

#include <string>
#include <vector>

/// The texts of the column tagged `columnId` over the selected rows, in row
/// order: a selected group row gives every record row beneath it (once, even
/// when some of them are selected too), a record row its own cell. Empty
/// texts are left out; an unknown column gives none.
std::vector<std::wstring> CollectSelectedColumnValues(const CReportGridCore& grid, int columnId);

/// The values joined by CR LF, without a line break after the last; empty
/// texts are skipped, so nothing to copy gives an empty text.
std::wstring JoinCopyValues(const std::vector<std::wstring>& values);
