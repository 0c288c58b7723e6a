/*
 * Runs one memo or flag job inside the output dialog, which lends it its log, stop event, cancel
 * state and platform context.
 */
#include "trades/ui/TradeUpdateSellerMemoOutputDlg.h"

CTradeUpdateSellerMemoOutputDlg::CTradeUpdateSellerMemoOutputDlg(wxWindow* parent,
                                                                 TradeSellerMemoJob job,
                                                                 const PlatformCallContext& context)
    : CPlatformJobOutputDlg(parent, context), m_job(std::move(job))
{
}

void CTradeUpdateSellerMemoOutputDlg::OnPrepare()
{
    SetTitle(TradeMemoTitle(m_job.mode));
}

int CTradeUpdateSellerMemoOutputDlg::RunJob()
{
    // The job is a member, so it stays valid throughout the run.
    return RunTradeSellerMemoJob(m_job, {Sink(), *this, StopEvent(), Cancel(), Context()});
}
