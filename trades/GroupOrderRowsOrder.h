#pragma once

// The grid of the grouped sub-order list: how its receiver column is set up
// and the order of its rows (the grid's rows comparison): record rows by the grid's sort columns,
// then by its grouping columns' group comparison, then in load order; group headings like their
// first rows, so receivers appear in the order the statement gave their
// first sub-orders. UI thread, like the grid.

#include "common/ReportGridCore.h"

/// -1, 0 or 1.
int CompareGroupOrderRows(const CReportGridCore& grid, const CReportRow& a, const CReportRow& b);

/// Once the list's columns are added: the receiver column (id 214) is
/// hidden, kept out of the field chooser, locked, searched by the keyword
/// filter and put at the head of the grouping order; CompareGroupOrderRows
/// becomes the grid's rows comparison.
void PrepareGroupOrderGrid(CReportGridCore& grid);
