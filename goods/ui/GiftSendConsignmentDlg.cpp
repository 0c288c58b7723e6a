/*
 * Runs RunGiftConsignment on a progress window, which serves as the job's log sink and supplies
 * its stop event, while m_cancel is passed along to break off waits inside an order.
 */
#include "goods/ui/GiftSendConsignmentDlg.h"

CGiftSendConsignmentDlg::CGiftSendConsignmentDlg(wxWindow* parent, std::vector<std::wstring> tids,
                                                 const GiftExpressInfo& express,
                                                 const SenderInfo& sender, bool verifyReceiver)
    : CGiftSendConsignmentDlg(parent, {std::move(tids), express, sender, verifyReceiver},
                              ProgramGiftConsignmentPeers())
{
}

CGiftSendConsignmentDlg::CGiftSendConsignmentDlg(wxWindow* parent, GiftConsignmentParams params,
                                                 GiftConsignmentPeers peers)
    : CProgressOutputDialog(parent, true), m_params(std::move(params)), m_peers(std::move(peers))
{
    // A stop also ends the running order's waits, not only the loop.
    AlsoSetOnStop(m_cancel);
}

CGiftSendConsignmentDlg::~CGiftSendConsignmentDlg()
{
    // The job uses this class's members, so it must be ended here, before they are destroyed; the
    // base destructor would come too late. Setting m_cancel first lets a waiting order give up.
    m_cancel.Set();
    Stop();
}

void CGiftSendConsignmentDlg::OnPrepare()
{
    SetTitle(wxString(kGiftConsignmentTitle));
}

int CGiftSendConsignmentDlg::RunJob()
{
    IJobSink& sink = *this;
    return RunGiftConsignment(m_params, m_peers, {sink, StopEvent(), &m_cancel, this});
}
