/*
 * Runs the memo import on the job it was given. OnPrepare completes that job with the shop's user
 * id, so RunJob relies on it having run; m_users is a reference and must outlive that lookup.
 */
#include "search/ui/ImportUpdateSellerMemoOutputDlg.h"

#include "common/AppUserList.h"

CImportUpdateSellerMemoOutputDlg::CImportUpdateSellerMemoOutputDlg(
    wxWindow* parent, SellerMemoImportJob job, const CAppUserList& users,
    const PlatformCallContext& context)
    : CPlatformJobOutputDlg(parent, context), m_job(std::move(job)), m_users(users)
{
}

void CImportUpdateSellerMemoOutputDlg::OnPrepare()
{
    SetTitle(kSellerMemoTitle);
    m_job.operatorId = m_users.GetAppUserIdByNick(m_job.shopNick);
}

int CImportUpdateSellerMemoOutputDlg::RunJob()
{
    return RunImportSellerMemoJob(m_job, WorkerMessageFunction(),
                                  {Sink(), StopEvent(), Cancel(), Context()});
}
