#pragma once

// CDelayReceiveTimeOutputDlg: extends the receive time of ticked trades,
// lines in the order written; it closes itself when every trade succeeded,
// else stays open with its log.

#include "search/ui/PlatformJobOutputDlg.h"
#include "trades/ReceiveTimeDelayJob.h"

class CDelayReceiveTimeOutputDlg : public CPlatformJobOutputDlg {
public:
    CDelayReceiveTimeOutputDlg(wxWindow* parent, ReceiveTimeDelayJob job,
                               const PlatformCallContext& context);

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    ReceiveTimeDelayJob m_job;
};
