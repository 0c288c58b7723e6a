#pragma once

// CImportUpdateSellerMemoParamDlg: chooses the memo file, the shop, the
// order-number and memo columns, the flag and whether the memos are
// appended to historical orders. Its results are read after wxID_OK.

#include "search/SellerMemoJobs.h"
#include "search/ui/ImportFileParamDlg.h"

#include <wx/checkbox.h>

class CImportUpdateSellerMemoParamDlg : public CImportFileParamDlg {
public:
    static constexpr int kShopId = 16386;
    static constexpr int kOrderColumnId = 16387;
    static constexpr int kMemoColumnId = 16388;
    static constexpr int kFlagId = 16389;
    static constexpr int kAppendId = 16390;

    /// shops: the nicks of the logged-in trade shops, in list order.
    CImportUpdateSellerMemoParamDlg(wxWindow* parent, std::vector<std::wstring> shops);

    /// The choices as the import job takes them (valid after wxID_OK).
    const SellerMemoImportJob& Result() const { return m_result; }
    const std::wstring& OrderColumnTitle() const { return m_orderTitle; }
    const std::wstring& MemoColumnTitle() const { return m_memoTitle; }

    wxChoice* ShopList() const { return m_shops; }
    wxChoice* OrderColumnList() const { return m_orderColumns; }
    wxChoice* MemoColumnList() const { return m_memoColumns; }
    wxChoice* FlagList() const { return m_flags; }
    wxCheckBox* AppendBox() const { return m_append; }

protected:
    void AddItems(CDTaskPanelGroup& group) override;
    void OnFileChosen() override;
    void OnStart() override;

private:
    std::vector<std::wstring> m_shopNicks;
    SellerMemoImportJob m_result;
    std::wstring m_orderTitle;
    std::wstring m_memoTitle;
    wxChoice* m_shops = nullptr;
    wxChoice* m_orderColumns = nullptr;
    wxChoice* m_memoColumns = nullptr;
    wxChoice* m_flags = nullptr;
    wxCheckBox* m_append = nullptr;
};

/// Fills a list with the seller flag choices, the first selected.
void FillSellerFlagChoices(wxChoice* list);
/// The selected flag; kSellerFlagUnchanged for the first entry or none.
int SelectedFlag(const wxChoice* list);
/// Fills a list with the shop nicks, the first selected.
void FillShopChoices(wxChoice* list, const std::vector<std::wstring>& shops);
