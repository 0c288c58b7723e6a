#pragma once

// CInputUpdateTBHistorySellerMemoOutputDlg: appends the memo and flag to
// historical orders typed by number; stays open with "关闭" when it ends.

#include "search/SellerMemoJobs.h"
#include "search/ui/PlatformJobOutputDlg.h"

class CAppUserList;

class CInputUpdateTBHistorySellerMemoOutputDlg : public CPlatformJobOutputDlg {
public:
    /// users: where the shop's user id (the operator) is looked up.
    CInputUpdateTBHistorySellerMemoOutputDlg(wxWindow* parent, TypedSellerMemoJob job,
                                             const CAppUserList& users,
                                             const PlatformCallContext& context);

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    TypedSellerMemoJob m_job;
    const CAppUserList& m_users;
};
