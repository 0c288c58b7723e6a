/*
 * Appends a memo to historical orders typed by number. OnPrepare looks up the operator id by the
 * job's shop nick before RunJob uses it; the user list is held by reference and must still exist
 * then.
 */
#include "search/ui/InputUpdateTBHistorySellerMemoOutputDlg.h"

#include "common/AppUserList.h"

CInputUpdateTBHistorySellerMemoOutputDlg::CInputUpdateTBHistorySellerMemoOutputDlg(
    wxWindow* parent, TypedSellerMemoJob job, const CAppUserList& users,
    const PlatformCallContext& context)
    : CPlatformJobOutputDlg(parent, context), m_job(std::move(job)), m_users(users)
{
}

void CInputUpdateTBHistorySellerMemoOutputDlg::OnPrepare()
{
    SetTitle(kSellerMemoAppendTitle);
    m_job.operatorId = m_users.GetAppUserIdByNick(m_job.shopNick);
}

int CInputUpdateTBHistorySellerMemoOutputDlg::RunJob()
{
    return RunHistorySellerMemoAppendJob(m_job, {Sink(), StopEvent(), Cancel(), Context()});
}
