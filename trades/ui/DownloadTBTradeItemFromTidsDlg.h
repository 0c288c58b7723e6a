#pragma once

// CDownloadTBTradeItemFromTidsDlg: downloads the given trades, newest line on
// top; it closes itself when every trade was stored, else stays open with
// its log.

#include "search/ui/PlatformJobOutputDlg.h"
#include "trades/GivenTradeDownloadJob.h"

class CDownloadTBTradeItemFromTidsDlg : public CPlatformJobOutputDlg {
public:
    CDownloadTBTradeItemFromTidsDlg(wxWindow* parent, GivenTradeDownloadJob job,
                                    const PlatformCallContext& context);

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    GivenTradeDownloadJob m_job;
};
