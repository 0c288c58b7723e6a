/*
 * Lets the user pick a file of buyer nicks and map its columns. The base dialog builds the panel
 * and calls the three overrides here; a path change refills both lists, and the start button
 * copies the chosen columns into m_result.
 */
#include "search/ui/ImportBuyernickAnTidParamDlg.h"

#include <wx/msgdlg.h>

CImportBuyernickAnTidParamDlg::CImportBuyernickAnTidParamDlg(wxWindow* parent)
    : CImportFileParamDlg(parent, L"选择导入的买家旺旺+订单号文件，并匹配导入内容",
                          wxSize(480, 380))
{
    SetBrowseTitle(L"选择买家旺旺+订单号文件");
}

void CImportBuyernickAnTidParamDlg::AddItems(CDTaskPanelGroup& group)
{
    m_nickColumns = AddChoice(group, L"选择买家旺旺映射导入字段(必选)：", kNickColumnId);
    m_orderColumns = AddChoice(group, L"选择订单号映射导入字段", kOrderColumnId);
}

void CImportBuyernickAnTidParamDlg::OnFileChosen()
{
    // Emptied before the read, so after a failed read no nick column is selected and OnStart
    // refuses to go on.
    m_nickColumns->Clear();
    m_orderColumns->Clear();
    std::vector<ImportColumnTitle> titles;
    if (!ReadTitles(titles))
        return;
    AppendTitles(m_nickColumns, titles);
    AppendTitles(m_orderColumns, titles);
    if (const int nick = FindImportTitle(titles, L"买家旺旺"); nick >= 0)
        m_nickColumns->SetSelection(nick);
    if (const int order = FindImportTitle(titles, L"订单号"); order >= 0)
        m_orderColumns->SetSelection(order);
}

void CImportBuyernickAnTidParamDlg::OnStart()
{
    if (Path().empty()) {
        Message(L"请选择导入文件，并配置映射字段", wxOK | wxICON_WARNING);
        return;
    }
    if (m_nickColumns->GetSelection() == wxNOT_FOUND) {
        Message(L"请选择正确的买家旺旺映射字段", wxOK | wxICON_WARNING);
        return;
    }
    m_result.filePath = Path();
    m_result.nickColumn = SelectedData(m_nickColumns);
    m_nickTitle = m_nickColumns->GetStringSelection().ToStdWstring();
    // The order column is optional: with nothing selected this stores -1 and the title below stays
    // empty.
    m_result.orderColumn = SelectedData(m_orderColumns);
    m_orderTitle = m_orderColumns->GetStringSelection().ToStdWstring();
    EndModal(wxID_OK);
}
