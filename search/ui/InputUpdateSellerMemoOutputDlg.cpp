/*
 * Runs the memo change for typed order numbers. The dialog owns the job, and RunJob passes it on
 * with the sink, stop event, cancel object and context from the base class.
 */
#include "search/ui/InputUpdateSellerMemoOutputDlg.h"

CInputUpdateSellerMemoOutputDlg::CInputUpdateSellerMemoOutputDlg(wxWindow* parent,
                                                                 TypedSellerMemoJob job,
                                                                 const PlatformCallContext& context)
    : CPlatformJobOutputDlg(parent, context), m_job(std::move(job))
{
}

void CInputUpdateSellerMemoOutputDlg::OnPrepare()
{
    SetTitle(kSellerMemoTitle);
}

int CInputUpdateSellerMemoOutputDlg::RunJob()
{
    return RunTypedSellerMemoJob(m_job, {Sink(), StopEvent(), Cancel(), Context()});
}
