/*
 * Runs a package consignment job inside the shared task window. RunJob hands the job this window,
 * both stop signals and the context, then returns the job's own result.
 */
#include "shipping/ui/PackageConsignmentOutputDlg.h"

#include "shipping/PackageConsignmentJob.h"

CPackageConsignmentOutputDlg::CPackageConsignmentOutputDlg(int mode, wxWindow* parent,
                                                           const PlatformCallContext& context)
    : CPackageTaskOutputDlg(parent, context), m_mode(mode)
{
}

void CPackageConsignmentOutputDlg::OnPrepare()
{
    SetTitle(wxString(kPackageConsignTitle));
}

int CPackageConsignmentOutputDlg::RunJob()
{
    // The job lives only for this call.
    CPackageConsignmentJob job(*this, StopEvent(), SendCancel(), Context());
    return job.RunJob(Filter());
}
