#pragma once

// The task windows of the consignments without a waybill number:
// CLogisticsDummySendOutputDlg (the ticked trades need no logistics; closes
// itself when every trade was sent), CCLogisticsSellerSendOutputDlg (the
// ticked trades go with the seller's courier; stays open), and the automatic
// runs over every active shop's waiting trades, CSpecialConsignmentOutputDlg
// (numbered waybills) and CSpecialSellerSendOutputDlg (the seller's courier).

#include "common/AppUserList.h"
#include "net/PlatformCallContext.h"
#include "shipping/AutoConsignment.h"
#include "shipping/TickedTradeSend.h"
#include "shipping/ui/ConsignmentOutputDlgBase.h"

#include <string>
#include <vector>

class CLogisticsDummySendOutputDlg : public CConsignmentOutputDlgBase {
public:
    CLogisticsDummySendOutputDlg(wxWindow* parent, std::vector<std::wstring> tids,
                                 const PlatformCallContext& context = DefaultPlatformCallContext());

protected:
    void ConsignFileRows(ManualResetEvent& stop) override;

private:
    std::vector<std::wstring> m_tids;
    const PlatformCallContext& m_context;
};

class CCLogisticsSellerSendOutputDlg : public CConsignmentOutputDlgBase {
public:
    CCLogisticsSellerSendOutputDlg(
        wxWindow* parent, SellerDeliveryParams courier, std::vector<std::wstring> tids,
        const PlatformCallContext& context = DefaultPlatformCallContext());

protected:
    void ConsignFileRows(ManualResetEvent& stop) override;

private:
    SellerDeliveryParams m_courier;
    std::vector<std::wstring> m_tids;
    const PlatformCallContext& m_context;
};

/// The automatic runs; the shops are the list's active trade shops when the job starts.
class CAutoConsignmentOutputDlgBase : public CConsignmentOutputDlgBase {
protected:
    CAutoConsignmentOutputDlgBase(wxWindow* parent, ConsignmentTaskTexts texts,
                                  AutoConsignmentParams params, const CAppUserList& users,
                                  const PlatformCallContext& context);
    void ConsignFileRows(ManualResetEvent& stop) override;

private:
    AutoConsignmentParams m_params;
    const CAppUserList& m_users;
    const PlatformCallContext& m_context;
};

class CSpecialConsignmentOutputDlg : public CAutoConsignmentOutputDlgBase {
public:
    CSpecialConsignmentOutputDlg(wxWindow* parent, std::wstring firstWaybill,
                                 std::wstring companyCode, int64_t amountLimitFen,
                                 const CAppUserList& users = g_AppUserList,
                                 const PlatformCallContext& context = DefaultPlatformCallContext());
};

class CSpecialSellerSendOutputDlg : public CAutoConsignmentOutputDlgBase {
public:
    CSpecialSellerSendOutputDlg(wxWindow* parent, std::wstring courierName,
                                std::wstring courierMobile, int64_t amountLimitFen,
                                const CAppUserList& users = g_AppUserList,
                                const PlatformCallContext& context = DefaultPlatformCallContext());
};
