/*
 * Binds the receive time job to the output dialog: the job is moved in at construction, and RunJob
 * passes it on with the dialog's own sink, progress, stop and cancel objects.
 */
#include "trades/ui/DelayReceiveTimeOutputDlg.h"

CDelayReceiveTimeOutputDlg::CDelayReceiveTimeOutputDlg(wxWindow* parent, ReceiveTimeDelayJob job,
                                                       const PlatformCallContext& context)
    : CPlatformJobOutputDlg(parent, context), m_job(std::move(job))
{
}

void CDelayReceiveTimeOutputDlg::OnPrepare()
{
    SetTitle(kDelayReceiveTimeTitle);
}

int CDelayReceiveTimeOutputDlg::RunJob()
{
    return RunReceiveTimeDelayJob(m_job, {Sink(), *this, StopEvent(), Cancel(), Context()});
}
