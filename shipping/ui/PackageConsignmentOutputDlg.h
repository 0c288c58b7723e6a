#pragma once

// CPackageConsignmentOutputDlg: the window of the package consignment
// (shipping/PackageConsignmentJob.h). Opened modally by the package and
// batch lists, the grouped-order list and the consignment scan window with
// a package filter; closes itself with OK after a run in which every trade
// was sent and recorded.

#include "shipping/ui/PackageTaskOutputDlg.h"

class CPackageConsignmentOutputDlg : public CPackageTaskOutputDlg {
public:
    /// mode: the opener's kind of consignment; kept for the openers, the job
    /// is the same for every mode.
    CPackageConsignmentOutputDlg(int mode, wxWindow* parent,
                                 const PlatformCallContext& context = DefaultPlatformCallContext());

    int Mode() const { return m_mode; }

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    int m_mode;
};
