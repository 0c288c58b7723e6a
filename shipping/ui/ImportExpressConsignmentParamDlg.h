#pragma once

// CImportExpressConsignmentParamDlg: asks for the order and waybill file,
// the shop (a trade shop or every shop by order number), the logistics
// company and the order and waybill columns of the file. Ends with OK once
// the choices pass their checks; Params() then holds them. UI thread only.

#include "shipping/OrderWaybillImport.h"
#include "shipping/ui/ImportConsignmentParamDlgBase.h"

class CImportExpressConsignmentParamDlg : public CImportConsignmentParamDlgBase {
public:
    static constexpr int kShopId = 16386;
    static constexpr int kOrderColumnId = 16387;
    static constexpr int kWaybillColumnId = 16388;

    /// shops: the nicks of the active trade shops, in account-list order.
    CImportExpressConsignmentParamDlg(wxWindow* parent, std::vector<std::wstring> shops);

    const OrderWaybillImportParams& Params() const { return m_params; }
    wxChoice* ShopChoice() const { return m_shop; }
    wxChoice* OrderColumnChoice() const { return m_orderColumn; }
    wxChoice* WaybillColumnChoice() const { return m_waybillColumn; }

protected:
    wxString GroupCaption() const override;
    void AddChoicesBeforeCompany(CDTaskPanelGroup& group) override;
    void AddColumnChoices(CDTaskPanelGroup& group) override;
    void OnStart() override;

private:
    std::vector<std::wstring> m_shops;
    OrderWaybillImportParams m_params;
    wxChoice* m_shop = nullptr;
    wxChoice* m_orderColumn = nullptr;
    wxChoice* m_waybillColumn = nullptr;
};
