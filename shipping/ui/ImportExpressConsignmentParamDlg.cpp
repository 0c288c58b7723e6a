/*
 * Adds a shop list and two column lists to the import parameter panel and, on start, gathers the
 * choices into a fresh parameter set. Only a set that ValidateOrderWaybillParams accepts replaces
 * the stored one and closes the dialog with OK.
 */
#include "shipping/ui/ImportExpressConsignmentParamDlg.h"

CImportExpressConsignmentParamDlg::CImportExpressConsignmentParamDlg(
    wxWindow* parent, std::vector<std::wstring> shops)
    : CImportConsignmentParamDlgBase(parent, L"选择导入的订单+快递单号文件，并匹配导入内容", 480),
      m_shops(std::move(shops))
{
}

wxString CImportExpressConsignmentParamDlg::GroupCaption() const
{
    return L"选择导入的订单号+快递单号文件，并匹配导入内容";
}

void CImportExpressConsignmentParamDlg::AddChoicesBeforeCompany(CDTaskPanelGroup& group)
{
    AddLabel(group, L"选择店铺(必选)：");
    m_shop = new wxChoice(TaskPanel(), kShopId);
    m_shop->Append(kAllShopsChoice);
    for (const std::wstring& nick : m_shops)
        m_shop->Append(nick);
    // Entry 0 is the all-shops choice, so index 1 is the first nick. Without nicks nothing is
    // preselected and the user has to choose.
    if (!m_shops.empty())
        m_shop->SetSelection(1);
    group.AddControlItem(m_shop, kShopId);
}

void CImportExpressConsignmentParamDlg::AddColumnChoices(CDTaskPanelGroup& group)
{
    m_orderColumn =
        AddColumnChoice(group, L"选择订单号映射导入字段(必选)：", kOrderColumnId, L"订单号");
    m_waybillColumn =
        AddColumnChoice(group, L"选择快递单号映射导入字段(必选)：", kWaybillColumnId, L"快递单号");
}

void CImportExpressConsignmentParamDlg::OnStart()
{
    OrderWaybillImportParams params;
    params.path = FilePath();
    params.orderColumn = ChosenColumn(m_orderColumn);
    params.waybillColumn = ChosenColumn(m_waybillColumn);
    // Without a selection shopText keeps its default, and the check below judges it.
    if (m_shop->GetSelection() != wxNOT_FOUND)
        params.shopText = m_shop->GetStringSelection().ToStdWstring();
    params.companyCode = ChosenCompanyCode();
    // An empty warning means the set is accepted; otherwise the dialog stays open and m_params is
    // left as it was.
    const std::wstring warning = ValidateOrderWaybillParams(params);
    if (!warning.empty()) {
        ShowMessage(warning, wxICON_WARNING);
        return;
    }
    m_params = std::move(params);
    EndModal(wxID_OK);
}
