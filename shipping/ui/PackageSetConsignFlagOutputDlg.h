#pragma once

// CPackageSetConsignFlagOutputDlg: the window of the shipped mark
// (shipping/PackageSetConsignFlagJob.h), opened modally by the package and
// batch lists with a package filter; closes itself with OK after a clean run.

#include "shipping/ui/PackageTaskOutputDlg.h"

class CPackageSetConsignFlagOutputDlg : public CPackageTaskOutputDlg {
public:
    explicit CPackageSetConsignFlagOutputDlg(
        wxWindow* parent = nullptr,
        const PlatformCallContext& context = DefaultPlatformCallContext());

protected:
    void OnPrepare() override;
    int RunJob() override;
};
