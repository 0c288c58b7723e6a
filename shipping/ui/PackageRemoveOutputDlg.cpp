/*
 * Runs the package removal job inside the shared task window, returning its result.
 */
#include "shipping/ui/PackageRemoveOutputDlg.h"

#include "shipping/PackageRemoveJob.h"

CPackageRemoveOutputDlg::CPackageRemoveOutputDlg(wxWindow* parent,
                                                 const PlatformCallContext& context)
    : CPackageTaskOutputDlg(parent, context)
{
}

void CPackageRemoveOutputDlg::OnPrepare()
{
    SetTitle(wxString(kPackageRemoveTitle));
}

int CPackageRemoveOutputDlg::RunJob()
{
    // SendCancel is passed besides StopEvent so that stopping also ends retry waits.
    CPackageRemoveJob job(*this, StopEvent(), SendCancel(), Context());
    return job.RunJob(Filter());
}
