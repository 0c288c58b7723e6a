/*
 * Passes its shops, together with the base dialog's output, stop and cancel objects, to the refund
 * job and returns that job's result.
 */
#include "trades/ui/SpecialRefundOutputDlg.h"

#include "trades/SpecialRefundJob.h"

CSpecialRefundOutputDlg::CSpecialRefundOutputDlg(wxWindow* parent,
                                                 std::vector<std::wstring> shopNicks,
                                                 const PlatformCallContext& context)
    : CPlatformJobOutputDlg(parent, context), m_shopNicks(std::move(shopNicks))
{
}

void CSpecialRefundOutputDlg::OnPrepare()
{
    SetTitle(kSpecialRefundTitle);
}

int CSpecialRefundOutputDlg::RunJob()
{
    // The job reads the shop list from this dialog's member.
    return RunSpecialRefundJob(m_shopNicks, {Sink(), *this, StopEvent(), Cancel(), Context()});
}
