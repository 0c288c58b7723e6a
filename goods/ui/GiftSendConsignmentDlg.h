#pragma once

// CGiftSendConsignmentDlg: the gift consignment of the ticked trades in an
// output window ("代发货"). The job runs on the window's worker; "停止"
// ends it before the next order and also ends the running order's gift-site
// and platform waits. The window closes itself (wxID_OK) when every order was
// sent and stored, and otherwise stays open with its log.

#include "common/ManualResetEvent.h"
#include "goods/GiftConsignmentJob.h"
#include "ui/ProgressOutputDialog.h"

#include <string>
#include <vector>

class CGiftSendConsignmentDlg : public CProgressOutputDialog {
public:
    /// The gift panel's call: the program's gift site, shops, platform client
    /// and databases.
    CGiftSendConsignmentDlg(wxWindow* parent, std::vector<std::wstring> tids,
                            const GiftExpressInfo& express, const SenderInfo& sender,
                            bool verifyReceiver);
    /// The same with other peers (tests, benches).
    CGiftSendConsignmentDlg(wxWindow* parent, GiftConsignmentParams params,
                            GiftConsignmentPeers peers);
    ~CGiftSendConsignmentDlg() override;

    const GiftConsignmentParams& Params() const { return m_params; }

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    GiftConsignmentParams m_params;
    GiftConsignmentPeers m_peers;
    ManualResetEvent m_cancel;
};
