/*
 * Runs the shipped-mark job over the filtered packages inside the shared task window and returns
 * its result.
 */
#include "shipping/ui/PackageSetConsignFlagOutputDlg.h"

#include "shipping/PackageSetConsignFlagJob.h"

CPackageSetConsignFlagOutputDlg::CPackageSetConsignFlagOutputDlg(wxWindow* parent,
                                                                 const PlatformCallContext& context)
    : CPackageTaskOutputDlg(parent, context)
{
}

void CPackageSetConsignFlagOutputDlg::OnPrepare()
{
    SetTitle(wxString(kPackageSetConsignFlagTitle));
}

int CPackageSetConsignFlagOutputDlg::RunJob()
{
    // Unlike the consign and remove jobs, this one takes no SendCancel.
    CPackageSetConsignFlagJob job(*this, StopEvent(), Context());
    return job.RunJob(Filter());
}
