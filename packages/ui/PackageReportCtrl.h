#pragma once

// CPackageReportCtrl: the package builder's grid: eight fixed, unsortable
// columns under a plain header. UI thread only.

#include "ui/DReportCtrl.h"

class CPackageReportCtrl : public CDReportCtrl {
public:
    void CreateColumns(int first) override;
};
