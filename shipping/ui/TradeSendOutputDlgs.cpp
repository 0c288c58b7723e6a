/*
 * Starts the consignment jobs from inside their task windows. Each class hands its texts to
 * CConsignmentOutputDlgBase and overrides ConsignFileRows, which passes the window itself to the
 * sending code as the job sink, together with the stop event. The two windows for ticked trades
 * own their list of tids, while the automatic ones own their parameters and work out the shops
 * when the job starts. The call context and the user list are held by reference, so both must
 * outlive the window.
 */
#include "shipping/ui/TradeSendOutputDlgs.h"

CLogisticsDummySendOutputDlg::CLogisticsDummySendOutputDlg(wxWindow* parent,
                                                           std::vector<std::wstring> tids,
                                                           const PlatformCallContext& context)
    : CConsignmentOutputDlgBase(parent,
                                {L"虚拟发货", L"开始虚拟发货", L"完成虚拟发货", L"退出虚拟发货"}),
      m_tids(std::move(tids)), m_context(context)
{
}

void CLogisticsDummySendOutputDlg::ConsignFileRows(ManualResetEvent& stop)
{
    IJobSink& sink = *this;
    // The result goes on to the base through SetJobResult; the seller-delivery window below makes
    // no such call.
    SetJobResult(SendDummyTrades(sink, m_tids, stop, m_context));
}

// The courier and the tids are taken by value and moved into members, so the job does not depend
// on the caller's variables.
CCLogisticsSellerSendOutputDlg::CCLogisticsSellerSendOutputDlg(wxWindow* parent,
                                                               SellerDeliveryParams courier,
                                                               std::vector<std::wstring> tids,
                                                               const PlatformCallContext& context)
    : CConsignmentOutputDlgBase(parent,
                                {L"配送发货", L"开始配送发货", L"完成配送发货", L"退出配送发货"}),
      m_courier(std::move(courier)), m_tids(std::move(tids)), m_context(context)
{
}

void CCLogisticsSellerSendOutputDlg::ConsignFileRows(ManualResetEvent& stop)
{
    IJobSink& sink = *this;
    SendSellerDeliveries(sink, m_tids, m_courier, stop, m_context);
}

CAutoConsignmentOutputDlgBase::CAutoConsignmentOutputDlgBase(wxWindow* parent,
                                                             ConsignmentTaskTexts texts,
                                                             AutoConsignmentParams params,
                                                             const CAppUserList& users,
                                                             const PlatformCallContext& context)
    : CConsignmentOutputDlgBase(parent, std::move(texts)), m_params(std::move(params)),
      m_users(users), m_context(context)
{
}

void CAutoConsignmentOutputDlgBase::ConsignFileRows(ManualResetEvent& stop)
{
    IJobSink& sink = *this;
    // The shop nicks are collected here, not in the constructor, so a change to the user list
    // before the start still counts. The run object lives only for this statement, so nothing may
    // keep a pointer to it after Run returns.
    CAutoConsignmentRun(sink, this, m_params, stop, m_context).Run(ActiveTradeShopNicks(m_users));
}

namespace {

// Fills only the fields of a waybill run and leaves the courier fields at their defaults; kind has
// to match the group that is filled. The limit is in fen, so 100 yuan is 10000.
AutoConsignmentParams WaybillParams(std::wstring first, std::wstring company, int64_t limit)
{
    AutoConsignmentParams params;
    params.kind = AutoConsignmentParams::Kind::Waybill;
    params.firstWaybill = std::move(first);
    params.companyCode = std::move(company);
    params.amountLimitFen = limit;
    return params;
}

AutoConsignmentParams CourierParams(std::wstring name, std::wstring mobile, int64_t limit)
{
    AutoConsignmentParams params;
    params.kind = AutoConsignmentParams::Kind::SellerDelivery;
    params.courierName = std::move(name);
    params.courierMobile = std::move(mobile);
    params.amountLimitFen = limit;
    return params;
}

} // namespace

// The base needs its finished parameters before this constructor's body runs, hence the helper
// function in the initializer list.
CSpecialConsignmentOutputDlg::CSpecialConsignmentOutputDlg(
    wxWindow* parent, std::wstring firstWaybill, std::wstring companyCode, int64_t amountLimitFen,
    const CAppUserList& users, const PlatformCallContext& context)
    : CAutoConsignmentOutputDlgBase(
          parent, {L"自定义发货", L"开始自定义发货", L"完成发货", L"退出发货"},
          WaybillParams(std::move(firstWaybill), std::move(companyCode), amountLimitFen), users,
          context)
{
}

CSpecialSellerSendOutputDlg::CSpecialSellerSendOutputDlg(wxWindow* parent, std::wstring courierName,
                                                         std::wstring courierMobile,
                                                         int64_t amountLimitFen,
                                                         const CAppUserList& users,
                                                         const PlatformCallContext& context)
    : CAutoConsignmentOutputDlgBase(
          parent, {L"商家配送发货", L"开始商家配送发货", L"完成商家配送发货", L"退出商家配送发货"},
          CourierParams(std::move(courierName), std::move(courierMobile), amountLimitFen), users,
          context)
{
}
