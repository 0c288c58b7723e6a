/*
 * Hands the stored download job to RunGivenTradeDownloadJob with this dialog as its progress
 * target; the job is a member, so it stays in place while RunJob reads it.
 */
#include "trades/ui/DownloadTBTradeItemFromTidsDlg.h"

CDownloadTBTradeItemFromTidsDlg::CDownloadTBTradeItemFromTidsDlg(wxWindow* parent,
                                                                 GivenTradeDownloadJob job,
                                                                 const PlatformCallContext& context)
    : CPlatformJobOutputDlg(parent, context, false), m_job(std::move(job))
{
}

void CDownloadTBTradeItemFromTidsDlg::OnPrepare()
{
    SetTitle(kGivenTradesTitle);
}

int CDownloadTBTradeItemFromTidsDlg::RunJob()
{
    return RunGivenTradeDownloadJob(m_job, {Sink(), *this, StopEvent(), Cancel(), Context()});
}
