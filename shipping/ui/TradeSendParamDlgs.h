#pragma once

// The parameter dialogs of the consignments without a waybill file. Each is
// read after wxID_OK. UI thread only.
//   CLogisticsSellerSendParamDlg  the courier of the ticked trades' seller
//                                 delivery (name and mobile required,
//                                 special parameters optional)
//   CSpecialConsigmentParamDlg    company, first waybill number and amount
//                                 limit of the automatic numbered run
//   CSpecialSellerSendParamDlg    courier and amount limit of the automatic
//                                 seller-delivery run, kept in sellersend.ini

#include "shipping/TickedTradeSend.h"
#include "shipping/ui/SendParamDlgBase.h"

#include <cstdint>
#include <filesystem>
#include <wx/choice.h>

class CLogisticsSellerSendParamDlg : public CSendParamDlgBase {
public:
    static constexpr int kNameId = 16385;
    static constexpr int kMobileId = 16386;
    static constexpr int kFeatureId = 16387;

    explicit CLogisticsSellerSendParamDlg(wxWindow* parent);
    void OnStart() override;
    const SellerDeliveryParams& Courier() const { return m_courier; }

protected:
    void BuildGroup(CDTaskPanelGroup& group) override;

private:
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_mobile = nullptr;
    wxTextCtrl* m_feature = nullptr;
    SellerDeliveryParams m_courier;
};

class CSpecialConsigmentParamDlg : public CSendParamDlgBase {
public:
    static constexpr int kCompanyId = 1089;
    static constexpr int kFirstWaybillId = 1300;
    static constexpr int kAmountId = 1336;

    explicit CSpecialConsigmentParamDlg(wxWindow* parent);
    void OnStart() override;
    const std::wstring& FirstWaybill() const { return m_firstWaybill; }
    const std::wstring& CompanyCode() const { return m_companyCode; }
    int64_t AmountLimitFen() const { return m_amountLimitFen; }

protected:
    void BuildGroup(CDTaskPanelGroup& group) override;

private:
    wxChoice* m_company = nullptr;
    wxTextCtrl* m_first = nullptr;
    wxTextCtrl* m_amount = nullptr;
    std::wstring m_firstWaybill;
    std::wstring m_companyCode;
    int64_t m_amountLimitFen = 0;
};

class CSpecialSellerSendParamDlg : public CSendParamDlgBase {
public:
    static constexpr int kNameId = 1300;
    static constexpr int kMobileId = 1301;
    static constexpr int kAmountId = 1336;

    /// settingsFile: where the last courier is kept (the program folder's sellersend.ini).
    CSpecialSellerSendParamDlg(wxWindow* parent, std::filesystem::path settingsFile);
    void OnStart() override;
    const std::wstring& CourierName() const { return m_name; }
    const std::wstring& CourierMobile() const { return m_mobile; }
    int64_t AmountLimitFen() const { return m_amountLimitFen; }

protected:
    void BuildGroup(CDTaskPanelGroup& group) override;

private:
    std::filesystem::path m_settingsFile;
    wxTextCtrl* m_nameBox = nullptr;
    wxTextCtrl* m_mobileBox = nullptr;
    wxTextCtrl* m_amountBox = nullptr;
    std::wstring m_name;
    std::wstring m_mobile;
    int64_t m_amountLimitFen = 0;
};
