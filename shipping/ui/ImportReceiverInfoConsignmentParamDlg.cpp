/*
 * Adds five column lists to the import parameter panel and reads them back by window id when the
 * user starts, so no pointers to them are stored here. The choices go into a local parameter set,
 * which replaces m_params and ends the dialog with OK only if ValidateReceiverInfoParams returns
 * no warning.
 */
#include "shipping/ui/ImportReceiverInfoConsignmentParamDlg.h"

namespace {
// Serves as both the window title and the group caption.
constexpr const wchar_t* kCaption = L"选择导入的买家信息+快递单号文件，并匹配导入内容";
} // namespace

CImportReceiverInfoConsignmentParamDlg::CImportReceiverInfoConsignmentParamDlg(wxWindow* parent)
    : CImportConsignmentParamDlgBase(parent, kCaption, 600)
{
}

wxString CImportReceiverInfoConsignmentParamDlg::GroupCaption() const
{
    return kCaption;
}

wxChoice* CImportReceiverInfoConsignmentParamDlg::ColumnChoice(int id) const
{
    // Null when the panel has no window with this id or that window is not a wxChoice; the lists
    // exist only after AddColumnChoices has run.
    return dynamic_cast<wxChoice*>(TaskPanel()->FindWindow(id));
}

void CImportReceiverInfoConsignmentParamDlg::AddColumnChoices(CDTaskPanelGroup& group)
{
    AddColumnChoice(group, L"选择快递单号映射导入字段(必选)：", kWaybillColumnId, L"快递单号");
    AddColumnChoice(group, L"选择买家旺旺映射导入字段：", kBuyerNickColumnId, L"买家旺旺");
    AddColumnChoice(group, L"选择收货姓名映射导入字段：", kNameColumnId, L"收货姓名");
    AddColumnChoice(group, L"选择手机映射导入字段：", kMobileColumnId, L"手机");
    AddColumnChoice(group, L"选择收货地址映射导入字段：", kAddressColumnId, L"收货地址");
}

void CImportReceiverInfoConsignmentParamDlg::OnStart()
{
    ReceiverInfoImportParams params;
    params.path = FilePath();
    // Each id must be the one given to AddColumnChoice, since the id is the only tie between a
    // list and its parameter.
    params.waybillColumn = ChosenColumn(ColumnChoice(kWaybillColumnId));
    params.nameColumn = ChosenColumn(ColumnChoice(kNameColumnId));
    params.mobileColumn = ChosenColumn(ColumnChoice(kMobileColumnId));
    params.addressColumn = ChosenColumn(ColumnChoice(kAddressColumnId));
    params.buyerNickColumn = ChosenColumn(ColumnChoice(kBuyerNickColumnId));
    params.companyCode = ChosenCompanyCode();
    const std::wstring warning = ValidateReceiverInfoParams(params);
    if (!warning.empty()) {
        ShowMessage(warning, wxICON_WARNING);
        return;
    }
    m_params = std::move(params);
    EndModal(wxID_OK);
}
