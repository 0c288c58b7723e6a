#pragma once

// CPackageRemoveOutputDlg: the window of the package removal
// (shipping/PackageRemoveJob.h), opened modally by the package and batch
// lists with a package filter. It closes itself with OK only after a run
// that removed every package it could; the batch list then flags its
// batches removed.

#include "shipping/ui/PackageTaskOutputDlg.h"

class CPackageRemoveOutputDlg : public CPackageTaskOutputDlg {
public:
    explicit CPackageRemoveOutputDlg(
        wxWindow* parent = nullptr,
        const PlatformCallContext& context = DefaultPlatformCallContext());

protected:
    void OnPrepare() override;
    int RunJob() override;
};
