#pragma once

// CImportUpdateSellerMemoOutputDlg: runs the memo import with the parameter
// dialog's choices; stays open with "关闭" when the job ends.

#include "search/SellerMemoJobs.h"
#include "search/ui/PlatformJobOutputDlg.h"

class CAppUserList;

class CImportUpdateSellerMemoOutputDlg : public CPlatformJobOutputDlg {
public:
    /// users: where the shop's user id (the append's operator) is looked up.
    CImportUpdateSellerMemoOutputDlg(wxWindow* parent, SellerMemoImportJob job,
                                     const CAppUserList& users, const PlatformCallContext& context);

    const SellerMemoImportJob& Job() const { return m_job; }

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    SellerMemoImportJob m_job;
    const CAppUserList& m_users;
};
