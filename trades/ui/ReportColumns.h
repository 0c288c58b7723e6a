#pragma once

// Turns a list's column table into the grid's columns. UI thread only.

#include "trades/ReportColumnDef.h"
#include "ui/DReportCtrlBase.h"

#include <cstddef>

/// Enables markup, adds one column per table entry with a caption (item
/// index counted from `first`, the column id as its tag, no tick column) and
/// sets the grid's saved-layout number.
void AddReportColumns(CDReportCtrlBase& grid, const ReportColumnDef* table, size_t count, int first,
                      int layoutId);
