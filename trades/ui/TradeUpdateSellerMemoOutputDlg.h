#pragma once

// CTradeUpdateSellerMemoOutputDlg: the memo or flag of ticked trades, lines
// in the order written, titled by its mode; it closes itself when every
// trade succeeded, else stays open with its log.

#include "search/ui/PlatformJobOutputDlg.h"
#include "trades/TradeSellerMemoJob.h"

class CTradeUpdateSellerMemoOutputDlg : public CPlatformJobOutputDlg {
public:
    CTradeUpdateSellerMemoOutputDlg(wxWindow* parent, TradeSellerMemoJob job,
                                    const PlatformCallContext& context);

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    TradeSellerMemoJob m_job;
};
