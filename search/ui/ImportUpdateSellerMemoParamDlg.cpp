/*
 * Collects the choices for a memo import and offers the list helpers that the typed memo dialog
 * uses too. AddItems fills the shop and flag lists once, while OnFileChosen rebuilds the two
 * column lists from the file's titles. OnStart checks the input, copies the selections into
 * m_result and closes with wxID_OK.
 */
#include "search/ui/ImportUpdateSellerMemoParamDlg.h"

#include <wx/msgdlg.h>

namespace {
const wchar_t* const kTitle = L"选择导入的备注文件，并匹配导入内容";
} // namespace

void FillSellerFlagChoices(wxChoice* list)
{
    for (const SellerFlagChoice& choice : SellerFlagChoices())
        AppendWithData(list, choice.caption, choice.flag);
    list->SetSelection(0);
}

int SelectedFlag(const wxChoice* list)
{
    // Covers both no selection (-1) and the first entry (0); from position 1 on, the entry's item
    // data is the flag.
    return list->GetSelection() <= 0 ? kSellerFlagUnchanged : SelectedData(list);
}

void FillShopChoices(wxChoice* list, const std::vector<std::wstring>& shops)
{
    for (const std::wstring& nick : shops)
        list->Append(nick);
    // An empty shop list is left without a selection, which OnStart then reports.
    if (!shops.empty())
        list->SetSelection(0);
}

CImportUpdateSellerMemoParamDlg::CImportUpdateSellerMemoParamDlg(wxWindow* parent,
                                                                 std::vector<std::wstring> shops)
    : CImportFileParamDlg(parent, kTitle, wxSize(480, 480)), m_shopNicks(std::move(shops))
{
    SetBrowseTitle(L"选择用于修改线上订单备注文件");
}

void CImportUpdateSellerMemoParamDlg::AddItems(CDTaskPanelGroup& group)
{
    m_shops = AddChoice(group, L"选择店铺：", kShopId);
    FillShopChoices(m_shops, m_shopNicks);
    m_orderColumns = AddChoice(group, L"选择订单号映射导入字段：", kOrderColumnId);
    m_memoColumns = AddChoice(group, L"选择备注内容映射导入字段：", kMemoColumnId);
    m_flags = AddChoice(group, L"选择旗标：", kFlagId);
    FillSellerFlagChoices(m_flags);
    m_append = new wxCheckBox(TaskPanel(), kAppendId, L"是历史订单追加备注操作");
    group.AddControlItem(m_append, kAppendId);
    AddSpace(group);
}

void CImportUpdateSellerMemoParamDlg::OnFileChosen()
{
    m_orderColumns->Clear();
    m_memoColumns->Clear();
    // Added before the read so that it takes position 0 and is there even when the titles cannot
    // be read. Its data, -1, equals what SelectedData returns for no selection, so both mean no
    // memo column.
    AppendWithData(m_memoColumns, L"不选(不修改)", -1);
    std::vector<ImportColumnTitle> titles;
    if (!ReadTitles(titles))
        return;
    AppendTitles(m_orderColumns, titles);
    AppendTitles(m_memoColumns, titles);
    const int order = FindImportTitle(titles, L"订单号");
    if (order >= 0)
        m_orderColumns->SetSelection(order);
    const int memo = FindImportTitle(titles, L"备注");
    // The fixed entry shifts the titles by one: a memo title found at index 2 sits at position 3.
    // Without a match the fixed entry is selected.
    m_memoColumns->SetSelection(memo >= 0 ? memo + 1 : 0);
}

void CImportUpdateSellerMemoParamDlg::OnStart()
{
    if (Path().empty()) {
        Message(L"请选择导入文件，并配置映射字段", wxOK | wxICON_WARNING);
        return;
    }
    if (m_orderColumns->GetSelection() == wxNOT_FOUND) {
        Message(L"请选择正确的订单号映射字段", wxOK | wxICON_WARNING);
        return;
    }
    // Results are stored before the shop check below, so a refused start can leave m_result partly
    // filled.
    m_result.orderColumn = SelectedData(m_orderColumns);
    m_orderTitle = m_orderColumns->GetStringSelection().ToStdWstring();
    m_result.memoColumn = SelectedData(m_memoColumns);
    m_memoTitle = m_memoColumns->GetStringSelection().ToStdWstring();
    if (m_shops->GetSelection() == wxNOT_FOUND) {
        Message(L"请选择备注订单的店铺", wxOK | wxICON_WARNING);
        return;
    }
    m_result.shopNick = m_shops->GetStringSelection().ToStdWstring();
    m_result.flag = SelectedFlag(m_flags);
    m_result.append = m_append->GetValue();
    m_result.filePath = Path();
    EndModal(wxID_OK);
}
