#pragma once

// CPackageReportCtrl: the package builder's grid: eight fixed, unsortable
// columns under a plain header. UI thread only.

#include "ui/DReportCtrl.h"

#include <initializer_list>

/// A column of the builders' grids: auto-sized, word-wrapped, not sortable.
struct BuilderColumn {
    const wchar_t* caption;
    int width;
};
/// Adds the columns, the first at item index first, and the plain header.
void AddBuilderColumns(CDReportCtrl& grid, int first, std::initializer_list<BuilderColumn> columns);

class CPackageReportCtrl : public CDReportCtrl {
public:
    void CreateColumns(int first) override;
};
