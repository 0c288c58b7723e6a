#pragma once

// CDoudianLogisticsGetDeliveryExpressDlg: the window of the express
// reachability check at Doudian (net/DoudianDeliveryExpressJob.h), caption
// "下载进度". The opener fills the job (order ids, the chosen template's
// sender address and company) before ShowModal; the window stays open with
// its log after the run. Stop also ends a call's retry waits.

#include "common/ManualResetEvent.h"
#include "net/DoudianDeliveryExpressJob.h"
#include "net/PlatformCallContext.h"
#include "ui/ProgressOutputDialog.h"

class CDoudianLogisticsGetDeliveryExpressDlg : public CProgressOutputDialog {
public:
    /// context: its trade database is where the orders are looked up (it
    /// must outlive the window); peers: the program's Doudian calls unless a
    /// test passes its own.
    explicit CDoudianLogisticsGetDeliveryExpressDlg(
        wxWindow* parent, const PlatformCallContext& context = DefaultPlatformCallContext(),
        DeliveryExpressPeers peers = {});

    DoudianDeliveryExpressJob& Job() { return m_job; }

protected:
    int RunJob() override;

private:
    const PlatformCallContext& m_context;
    DeliveryExpressPeers m_peers;
    DoudianDeliveryExpressJob m_job;
    ManualResetEvent m_cancel;
};
