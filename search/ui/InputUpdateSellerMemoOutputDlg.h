#pragma once

// CInputUpdateSellerMemoOutputDlg: changes the memo and flag of typed
// order numbers; stays open with "关闭" when the job ends.

#include "search/SellerMemoJobs.h"
#include "search/ui/PlatformJobOutputDlg.h"

class CInputUpdateSellerMemoOutputDlg : public CPlatformJobOutputDlg {
public:
    CInputUpdateSellerMemoOutputDlg(wxWindow* parent, TypedSellerMemoJob job,
                                    const PlatformCallContext& context);

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    TypedSellerMemoJob m_job;
};
